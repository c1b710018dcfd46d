// Animator: named bool and trigger parameters of an animated model. The renderer may pose the
// model from them; tests read them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class Animator : public ComponentOf<Animator, Component> {
  public:
    static constexpr std::string_view kTypeName = "Animator";

    // Set every physics step by the courier and the workers: a known name is found without
    // making a string of it.
    void SetBool(std::string_view name, bool value) {
        if (auto found = bools_.find(name); found != bools_.end()) {
            found->second = value;
        } else {
            bools_.emplace(name, value);
        }
    }
    bool GetBool(std::string_view name) const {
        auto found = bools_.find(name);
        return found != bools_.end() && found->second;
    }
    void SetTrigger(std::string_view name) {
        if (auto found = triggers_.find(name); found != triggers_.end()) {
            ++found->second;
        } else {
            triggers_.emplace(name, 1);
        }
    }
    // How often a trigger was set since the scene began.
    int TriggerCount(std::string_view name) const {
        auto found = triggers_.find(name);
        return found == triggers_.end() ? 0 : found->second;
    }
    const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

  private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> triggers_;
};

}  // namespace depot
