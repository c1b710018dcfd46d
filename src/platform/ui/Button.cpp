/*
 * Turns a click into calls, first to the methods named in scene data and then to the listeners
 * added in code. A binding is resolved by name at each click: the target's components are searched
 * by type name, and the one found describes itself to a MethodFinder, which keeps the matching
 * call. A binding that cannot be resolved is logged and the rest still run.
 */
#include "platform/ui/Button.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace depot {

namespace {

// Finds a bindable method by name in a component's description.
class MethodFinder : public Fields {
  public:
    explicit MethodFinder(std::string_view name) : name_(name) {}
    // If a component describes the same name twice, the later call replaces the earlier one.
    void method(std::string_view name, const std::function<void()>& call) override {
        if (name == name_) {
            found = call;
        }
    }
    std::function<void()> found;

  protected:
    void Field(const FieldInfo&) override {}

  private:
    std::string_view name_;
};

// Calls the method of the first component of the bound type on `target`; false when none has it.
bool CallBoundMethod(GameObject& target, const Button::Binding& binding) {
    for (const auto& component : target.components()) {
        if (component->TypeName() != binding.component) {
            continue;
        }
        MethodFinder finder(binding.method);
        component->describe(finder);
        if (!finder.found) {
            // The search ends here: a second component of the same type is not tried.
            return false;
        }
        finder.found();
        return true;
    }
    return false;
}

}  // namespace

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) {
        return;
    }
    for (const Binding& binding : bindings) {
        GameObject* target = binding.target.get();
        if (!target) {
            Log::Error("Button '{}' is bound to an object that no longer exists",
                       gameObject().Path());
            continue;
        }
        if (!CallBoundMethod(*target, binding)) {
            Log::Error("Button '{}': '{}' has no {} with a method {}", gameObject().Path(),
                       target->Path(), binding.component, binding.method);
        }
    }
    // Iterates over a copy, since a listener may add or remove listeners and so invalidate the
    // iteration. Such changes take effect at the next click.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners) {
        listener();
    }
}

}  // namespace depot
