#include "render/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <imgui.h>
#include <glm/common.hpp>

#include "platform/ads/SimulatedAdServices.h"
#include "render/HudHitAreas.h"
#include "render/HudRenderer.h"

namespace depot {

namespace {

constexpr float kCloseButtonSize = 110.0f;  // reference pixels
constexpr float kCloseButtonMargin = 40.0f;

ImU32 Color(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

ImVec2 Im(glm::vec2 point) {
    return ImVec2(point.x, point.y);
}

bool AnyOnScreen(const SimulatedAdViews& views) {
    return std::any_of(views.views().begin(), views.views().end(),
                       [](const auto& view) { return view.second.onScreen(); });
}

void DrawView(HudRenderer& hud, const HudLayout& layout, const HudRect& place, const char* label) {
    const HudRect rect = layout.ToWindow(place);
    ImDrawList& list = hud.overlay();
    list.AddRectFilled(Im(rect.min), Im(rect.max()), Color(0.93f, 0.93f, 0.95f, 0.96f));
    list.AddRect(Im(rect.min), Im(rect.max()), Color(0.45f, 0.45f, 0.5f, 1.0f), 0.0f, 0,
                 std::max(1.0f, 3.0f * layout.scale()));
    hud.DrawLabel(list, label, rect.centre(), 40.0f * layout.scale(), {0.25f, 0.25f, 0.3f, 1.0f},
                  rect.size.x * 0.9f);
}

void DrawFullScreen(SimulatedAdServices& ads, const FullScreenShow& show, HudRenderer& hud,
                    const HudLayout& layout, HudHitAreas& hits) {
    ImDrawList& list = hud.overlay();
    const HudRect screen = layout.ToWindow(layout.canvas());
    const float scale = layout.scale();
    list.AddRectFilled(Im(screen.min), Im(screen.max()), Color(0.07f, 0.08f, 0.14f, 0.97f));
    const glm::vec2 centre = screen.centre();
    hud.DrawLabel(list, "TEST AD", centre - glm::vec2(0, 260 * scale), 110 * scale,
                  {1.0f, 0.8f, 0.2f, 1.0f});
    hud.DrawLabel(list, "A simulated " + show.description + ".\nNo real ad is shown.",
                  centre - glm::vec2(0, 80 * scale), 44 * scale, {1, 1, 1, 0.9f},
                  screen.size.x * 0.9f);
    const double now = ads.simulation().now();
    hud.DrawLabel(list, AdOverlay::Countdown(show, now), centre + glm::vec2(0, 110 * scale),
                  64 * scale, {1, 1, 1, 1});
    if (show.rewardTime && now < *show.rewardTime) {
        hud.DrawLabel(
            list,
            fmt::format("Reward in {} s", static_cast<int>(std::ceil(*show.rewardTime - now))),
            centre + glm::vec2(0, 210 * scale), 40 * scale, {0.5f, 1.0f, 0.55f, 1});
    }
    // Every press belongs to the ad; the close button closes it early.
    hits.Add(screen, [] {});
    const glm::vec2 canvas = layout.canvasSize();
    const HudRect close = layout.ToWindow(HudRect{
        canvas - glm::vec2(kCloseButtonMargin + kCloseButtonSize), glm::vec2(kCloseButtonSize)});
    const glm::vec2 c = close.centre();
    const float r = 0.5f * close.size.x;
    list.AddCircleFilled(Im(c), r, Color(1, 1, 1, 0.18f), 32);
    const float arm = r * 0.45f;
    const float thickness = std::max(2.0f, r * 0.12f);
    list.AddLine(Im(c - glm::vec2(arm)), Im(c + glm::vec2(arm)), Color(1, 1, 1, 1), thickness);
    list.AddLine(Im(c + glm::vec2(-arm, arm)), Im(c + glm::vec2(arm, -arm)), Color(1, 1, 1, 1),
                 thickness);
    hits.Add(close, [&ads] {
        if (ads.simulation().onScreen()) {
            ads.simulation().CloseEarly();
        }
    });
}

}  // namespace

std::string AdOverlay::Countdown(const FullScreenShow& show, double now) {
    const int left = std::max(0, static_cast<int>(std::ceil(show.endTime - now - 1e-9)));
    return fmt::format("Closes in {} s", left);
}

HudRect AdOverlay::BottomCentre(glm::vec2 canvas, glm::vec2 size) {
    const glm::vec2 fitted = glm::min(size, canvas);
    return HudRect{{0.5f * (canvas.x - fitted.x), kBottomMargin}, fitted};
}

HudRect AdOverlay::MrecPlace(glm::vec2 canvas) {
    HudRect place = BottomCentre(canvas, kMrecSize);
    place.min.y = kMrecBottom;
    return place;
}

std::optional<AdOverlay::View> AdOverlay::ViewOnScreen(SimulatedAdServices& ads,
                                                       const HudLayout& layout) {
    SimulatedMediationSdk& mediation = ads.simulatedMediation();
    if (AnyOnScreen(mediation.mrecs())) {
        return View{MrecPlace(layout.canvasSize()), "Test MREC"};
    }
    if (AnyOnScreen(mediation.banners())) {
        return View{BottomCentre(layout.canvasSize(), kBannerSize), "Test banner"};
    }
    return std::nullopt;
}

void AdOverlay::Draw(SimulatedAdServices& ads, HudRenderer& hud, const HudLayout& layout,
                     HudHitAreas& hits) {
    if (const std::optional<View> view = ViewOnScreen(ads, layout)) {
        DrawView(hud, layout, view->place, view->text);
    }
    if (const FullScreenShow* show = ads.simulation().onScreen()) {
        DrawFullScreen(ads, *show, hud, layout, hits);
    }
}

}  // namespace depot
