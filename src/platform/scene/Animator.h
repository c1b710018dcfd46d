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

    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const {
        auto found = bools_.find(std::string(name));
        return found != bools_.end() && found->second;
    }
    void SetTrigger(std::string_view name) { ++triggers_[std::string(name)]; }
    // How often a trigger was set since the scene began.
    int TriggerCount(std::string_view name) const {
        auto found = triggers_.find(std::string(name));
        return found == triggers_.end() ? 0 : found->second;
    }
    const std::map<std::string, bool>& bools() const { return bools_; }

  private:
    std::map<std::string, bool> bools_;
    std::map<std::string, int> triggers_;
};

}  // namespace depot
