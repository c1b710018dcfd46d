// Probe: a behaviour for engine tests that writes every call it receives into a shared log as
// "<label>.<call>", and can react to a call through `react`.
// Depends on: platform/scene Component, scenephysics Collider.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot::testing {

using CallLog = std::vector<std::string>;

class Probe : public ComponentOf<Probe> {
  public:
    static constexpr std::string_view kTypeName = "Probe";

    // Probes with no log of their own write to `sharedLog`, with their object's name as label, so
    // that calls made while a probe is being added (Awake, OnEnable) are logged too.
    static inline CallLog* sharedLog = nullptr;
    CallLog* log = nullptr;
    std::string label;
    // Called after each logged call with the call's name.
    std::function<void(Probe&, std::string_view call)> react;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnTriggerEnter(Collider& other) override { Note("Enter " + Other(other)); }
    void OnTriggerStay(Collider& other) override { Note("Stay " + Other(other)); }
    void OnTriggerExit(Collider& other) override { Note("Exit " + Other(other)); }

    void Note(const std::string& call) {
        if (CallLog* target = log ? log : sharedLog) {
            target->push_back((label.empty() ? gameObject().name : label) + "." + call);
        }
        if (react) {
            react(*this, call);
        }
    }

  private:
    static std::string Other(const Collider& other) {
        const GameObject& object = other.gameObject();
        return object.tag.empty() ? object.name : object.name + "#" + object.tag;
    }
};

// The entries of `log` that begin with `prefix`.
inline CallLog Only(const CallLog& log, std::string_view prefix) {
    CallLog kept;
    for (const std::string& entry : log) {
        if (std::string_view(entry).starts_with(prefix)) {
            kept.push_back(entry);
        }
    }
    return kept;
}

// The entries of `log` for Awake, OnEnable, OnDisable and OnDestroy only.
inline CallLog Transitions(const CallLog& log) {
    CallLog kept;
    for (const std::string& entry : log) {
        const std::string_view call = std::string_view(entry).substr(entry.find('.') + 1);
        if (call == "Awake" || call == "OnEnable" || call == "OnDisable" || call == "OnDestroy") {
            kept.push_back(entry);
        }
    }
    return kept;
}

}  // namespace depot::testing
