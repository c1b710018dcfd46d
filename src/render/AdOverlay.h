// AdOverlay: the visible side of the simulated ads. A full-screen test ad covers the game
// while the simulation has one on screen: it says it is a test ad, counts down and can be
// closed early; it ends when the simulation ends it. A banner sits at the bottom centre; an MREC
// sits centred above the joystick's area and the HUD buttons at the bottom of the screen, so a
// popup that shows one (placed above it) leaves the courier playable. While a full-screen ad
// shows, every press is the overlay's.
// Depends on: platform/ads (SimulatedAdServices, AdSimulation, SimulatedAdViews),
// render/HudRenderer, render/HudLayout, render/HudHitAreas, render/Theme, render/ImGuiConvert.
#pragma once

#include <optional>

#include <string>

#include <glm/vec2.hpp>

#include "render/HudLayout.h"

namespace depot {

class SimulatedAdServices;
class HudRenderer;
class HudHitAreas;
struct FullScreenShow;

class AdOverlay {
  public:
    static constexpr glm::vec2 kBannerSize{840.0f, 131.0f};  // 320 x 50 dp, reference pixels
    static constexpr glm::vec2 kMrecSize{788.0f, 656.0f};    // 300 x 250 dp
    static constexpr float kBottomMargin = 12.0f;
    static constexpr float kMrecBottom = 530.0f;  // above the joystick's area and the buttons

    // The banner or MREC on screen, if either is: where it sits (reference pixels) and its text.
    struct View {
        HudRect place;
        const char* text;
    };
    static std::optional<View> ViewOnScreen(SimulatedAdServices& ads, const HudLayout& layout);
    // Draws what the ad services have on screen; adds the overlay's hit areas on top.
    static void Draw(SimulatedAdServices& ads, HudRenderer& hud, const HudLayout& layout,
                     HudHitAreas& hits);

    // "Closes in 3 s" style text of the ad on screen at `now`; whole seconds, rounded up.
    static std::string Countdown(const FullScreenShow& show, double now);
    // Where an ad view of `size` sits: at the bottom centre of the canvas.
    static HudRect BottomCentre(glm::vec2 canvas, glm::vec2 size);
    // Where the MREC sits: centred, its bottom edge kMrecBottom above the canvas's.
    static HudRect MrecPlace(glm::vec2 canvas);
};

}  // namespace depot
