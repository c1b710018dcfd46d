// Button: a HUD control that calls its listeners when clicked while interactable.
// Listeners come from scene data (a behaviour and one of its bindable methods, by name) or
// from code.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace depot {

class Button : public ComponentOf<Button, Component> {
  public:
    static constexpr std::string_view kTypeName = "Button";

    // A listener bound in scene data: the method `method` of a behaviour on `target`.
    using Binding = MethodBinding;

    Button() = default;
    Button(const Button& other)
        : ComponentOf(other), interactable(other.interactable), bindings(other.bindings) {}

    bool interactable = true;
    std::vector<Binding> bindings;

    void describe(Fields& f) override {
        f.scene("interactable", interactable);
        f.scene("onClick", bindings);
    }

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Calls the scene bindings, then the listeners added in code; nothing when not interactable.
    void Click();

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace depot
