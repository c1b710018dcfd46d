// Animator: named bool and trigger parameters of an animated model. The renderer may pose the
// model from them; tests read them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace depot {

class Animator : public ComponentOf<Animator, Component> {
  public:
    static constexpr std::string_view kTypeName = "Animator";

    // Set every physics step by the courier and the workers: a known name is found without
    // making a string of it, among a few names whose lengths mostly differ.
    void SetBool(std::string_view name, bool value) {
        if (auto* found = FindBool(name)) {
            found->second = value;
        } else {
            bools_.emplace_back(name, value);
        }
    }
    bool GetBool(std::string_view name) const {
        for (const auto& [known, on] : bools_) {
            if (known == name) {
                return on;
            }
        }
        return false;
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
    // In the order they were first set.
    const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }

  private:
    std::pair<std::string, bool>* FindBool(std::string_view name) {
        for (auto& entry : bools_) {
            if (entry.first == name) {
                return &entry;
            }
        }
        return nullptr;
    }

    std::vector<std::pair<std::string, bool>> bools_;
    std::map<std::string, int, std::less<>> triggers_;
};

}  // namespace depot
