// Gadget: a behaviour for scene loader and state dump tests. It has a field of every kind a
// component can list (values, vectors, references, lists, a choice), runtime state that scene
// data must not set, and a bindable method. It counts its Awake calls and clicks.
// Depends on: platform/scene Component, ui/Text.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot::testing {

enum class GadgetMode { Slow, Fast };

class Gadget : public ComponentOf<Gadget> {
  public:
    static constexpr std::string_view kTypeName = "Gadget";
    static constexpr std::array<std::string_view, 2> kModeNames{"slow", "fast"};

    int count = 7;
    float speed = 1.5f;
    bool vip = false;
    std::string label = "plain";
    glm::vec2 offset{0.0f};
    glm::vec3 target{0.0f};
    glm::vec4 color{1.0f};
    ObjectRef holdPlace;
    Ref<Text> moneyText;
    std::vector<int> prices;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<glm::vec3> points;
    std::vector<ObjectRef> stops;
    std::vector<Ref<Text>> labels;
    GadgetMode mode = GadgetMode::Slow;

    int _unlocked = 0;
    bool isReadyToLoad = false;

    int awakeCount = 0;
    int claims = 0;

    void describe(Fields& f) override {
        f.scene("count", count);
        f.scene("speed", speed);
        f.scene("vip", vip);
        f.scene("label", label);
        f.scene("offset", offset);
        f.scene("target", target);
        f.scene("color", color);
        f.scene("holdPlace", holdPlace);
        f.scene("moneyText", moneyText);
        f.scene("prices", prices);
        f.scene("weights", weights);
        f.scene("names", names);
        f.scene("points", points);
        f.scene("stops", stops);
        f.scene("labels", labels);
        f.sceneChoice("mode", mode, kModeNames);
        f.state("_unlocked", _unlocked);
        f.state("isReadyToLoad", isReadyToLoad);
        f.method("Claim", [this] { Claim(); });
    }

    void Awake() override { ++awakeCount; }
    void Claim() { ++claims; }
};

}  // namespace depot::testing
