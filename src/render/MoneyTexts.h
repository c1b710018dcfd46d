// MoneyTexts: how the floating money texts are shown. The game makes one text object per
// payment over the courier (they are its state, left as they are); on screen the texts that are
// up at once merge into the newest, which counts up to their sum, and each new one sends a few
// coins flying to the wallet. What is kept from frame to frame is the count shown, the texts
// seen and the coins in flight.
// Depends on: glm, render/HudLayout, platform/scene (GameObject, Scene), platform/ui Text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "render/HudLayout.h"

namespace depot {

class GameObject;
class Scene;

class MoneyTexts {
  public:
    static constexpr std::string_view kTextName = "Reward Text";  // the game's copies' name
    static constexpr std::string_view kWalletPath = "HUD/Coin";   // where the coins fly
    static constexpr float kCountUpSeconds = 0.3f;                // to catch up with a new sum
    static constexpr float kCoinSeconds = 0.55f;                  // of one coin's flight
    static constexpr float kCoinStagger = 0.07f;                  // seconds between a text's coins
    static constexpr int kCoinsPerText = 3;

    struct Coin {
        glm::vec2 from;  // window points
        glm::vec2 to;
        float age = 0.0f;  // seconds; negative until it sets off
        // Where it is, along a lifted arc, and how far it has come (0..1).
        glm::vec2 Position() const;
        float Progress() const;
    };

    void Update(const Scene& scene, const HudLayout& layout, float frameSeconds);

    // An older text that is merged into the newest: not drawn.
    bool Merged(const GameObject& text) const;
    // What the newest text reads instead of its own text, or nothing for any other object.
    std::optional<std::string> Reading(const GameObject& text) const;
    const std::vector<Coin>& coins() const { return coins_; }
    int shown() const { return shown_; }

  private:
    const GameObject* newest_ = nullptr;
    std::unordered_set<const GameObject*> up_;  // this frame's texts
    float counted_ = 0.0f;                      // the amount read, counting up
    int shown_ = 0;
    std::vector<Coin> coins_;
};

}  // namespace depot
