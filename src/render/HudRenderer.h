// HudRenderer: the HUD, drawn with Dear ImGui's draw lists from the scene's UI control state
// each frame (immediate mode: the scene holds the state, nothing is kept here). Controls with a
// UiRect are laid out in the reference resolution and scaled; texts and images on world
// objects are drawn where WorldLabels lays them out, clear of the HUD and of each other.
// Buttons register their clickable areas. Icons that stand for a model (a zone's machine, a
// car's load, a task's kind) are drawn from it by ModelIcon; a picture that names a scene
// object is drawn from that object's model.
// Also draws the floating joystick and short notices.
// Depends on: Dear ImGui (SDL2 and OpenGL3 back ends), render/Window, render/HudLayout,
// render/HudHitAreas, render/FloatingJoystick, render/WorldLabels, render/MoneyTexts,
// render/ModelIcon, render/Theme, render/ImGuiConvert, platform/scene, platform/ui.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "render/HudHitAreas.h"
#include "render/HudLayout.h"
#include "render/MoneyTexts.h"
#include "render/WorldLabels.h"

struct ImFont;
struct ImDrawList;

namespace depot {

class Window;
class Scene;
class FloatingJoystick;

class HudRenderer {
  public:
    static constexpr float kFontPoints = 48.0f;  // the font is rasterized at this size
    // Null when ImGui's back ends cannot start; the reason is logged.
    static std::unique_ptr<HudRenderer> Create(const Window& window);
    HudRenderer(const HudRenderer&) = delete;
    HudRenderer& operator=(const HudRenderer&) = delete;
    ~HudRenderer();

    void BeginFrame();
    // The scene's controls; buttons are added to `hits`. The world labels are laid out in
    // `labels` for a frame of `frameSeconds` first, clear of the controls and of `adView` (the
    // banner or MREC on screen, reference pixels); the money texts show as `money` merges them,
    // with its coins over the HUD.
    void DrawScene(const Scene& scene, const HudLayout& layout, HudHitAreas& hits,
                   WorldLabels& labels, const MoneyTexts& money, float frameSeconds,
                   const std::optional<HudRect>& adView);
    // The size of a text at `points` window points, as DrawLabel draws it.
    glm::vec2 TextExtent(const std::string& text, float points) const;
    void DrawJoystick(const FloatingJoystick& joystick, const HudLayout& layout);
    // A message box at the top of the screen.
    void DrawNotice(const std::string& text, const HudLayout& layout);
    // Draws everything of the frame; returns ImGui's draw calls.
    int EndFrame();

    // For overlays drawn over the whole HUD (the test ad).
    ImDrawList& overlay() const;
    ImFont& font() const { return *font_; }
    // A text centred on a point, at `points` window points, no wider than `maxWidth` (0: any).
    void DrawLabel(ImDrawList& list, const std::string& text, glm::vec2 centre, float points,
                   glm::vec4 color, float maxWidth = 0.0f) const;

  private:
    HudRenderer() = default;
    // The controls on the screen.
    void DrawControls(const Scene& scene, const HudLayout& layout, HudHitAreas& hits,
                      const MoneyTexts& money);
    void DrawCoins(const MoneyTexts& money, float scale);
    // The tutorial's and the guide's arrows, over everything.
    void DrawArrows(const Scene& scene, const HudLayout& layout);
    void DrawWorldLabels(const WorldLabels& labels, float scale);

    ImFont* font_ = nullptr;  // owned by ImGui's font atlas
    bool started_ = false;
};

}  // namespace depot
