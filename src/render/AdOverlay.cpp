/*
 * Draws the simulated ads on the HUD's overlay: at most one small view, and after it the
 * full-screen ad, so that the ad covers the view. Places are worked out in canvas units and turned
 * into window rects by the layout, while text sizes and offsets are multiplied by its scale. Only
 * the full-screen ad adds hit areas; the small views are just painted.
 */
#include "render/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <imgui.h>
#include <glm/common.hpp>

#include "platform/ads/SimulatedAdServices.h"
#include "render/HudHitAreas.h"
#include "render/HudRenderer.h"
#include "render/ImGuiConvert.h"
#include "render/Theme.h"

namespace depot {

using namespace theme;

namespace {

bool AnyOnScreen(const SimulatedAdViews& views) {
    return std::any_of(views.views().begin(), views.views().end(),
                       [](const auto& view) { return view.second.onScreen(); });
}

void DrawView(HudRenderer& hud, const HudLayout& layout, const HudRect& place, const char* label) {
    const HudRect rect = layout.ToWindow(place);
    ImDrawList& list = hud.overlay();
    list.AddRectFilled(Im(rect.min), Im(rect.max()), Color(kAdViewFill));
    // The edge shrinks with the layout but stays at least one pixel wide, so that it does not fade
    // out in a small window.
    list.AddRect(Im(rect.min), Im(rect.max()), Color(kAdViewEdge), 0.0f, 0,
                 std::max(1.0f, kAdViewEdgeWidth * layout.scale()));
    hud.DrawLabel(list, label, rect.centre(), kAdViewPoints * layout.scale(), kAdViewText,
                  rect.size.x * kAdTextShare);
}

void DrawFullScreen(SimulatedAdServices& ads, const FullScreenShow& show, HudRenderer& hud,
                    const HudLayout& layout, HudHitAreas& hits) {
    ImDrawList& list = hud.overlay();
    const HudRect screen = layout.ToWindow(layout.canvas());
    const float scale = layout.scale();
    list.AddRectFilled(Im(screen.min), Im(screen.max()), Color(kAdBackdrop));
    // Heights and text sizes are given unscaled, with y measured from the screen's centre; the
    // scale is applied here alone.
    const auto line = [&hud, &list, centre = screen.centre(), scale](
                          const std::string& text, float y, float points, glm::vec4 color,
                          float maxWidth = 0.0f) {
        hud.DrawLabel(list, text, centre + glm::vec2(0.0f, y * scale), points * scale, color,
                      maxWidth);
    };
    line("TEST AD", kAdTitleY, kAdTitlePoints, kAdTitle);
    line("A simulated " + show.description + ".\nNo real ad is shown.", kAdDescriptionY,
         kAdDescriptionPoints, kAdDescription, screen.size.x * kAdTextShare);
    const double now = ads.simulation().now();
    line(AdOverlay::Countdown(show, now), kAdCountdownY, kAdCountdownPoints, kWhite);
    // The reward line is left out for an ad without a reward and disappears once its time is
    // reached. Rounding up shows 2.3 seconds as 3, so the line does not read 0 while it waits.
    if (show.rewardTime && now < *show.rewardTime) {
        line(fmt::format("Reward in {} s", static_cast<int>(std::ceil(*show.rewardTime - now))),
             kAdRewardY, kAdRewardPoints, kAdReward);
    }
    // Every press belongs to the ad; the close button closes it early.
    hits.Add(screen, [] {});
    const glm::vec2 canvas = layout.canvasSize();
    // Taking margin and size off the canvas's far corner gives the button's min, which leaves the
    // margin free along both far edges.
    const HudRect close = layout.ToWindow(
        HudRect{canvas - glm::vec2(kAdCloseMargin + kAdCloseSize), glm::vec2(kAdCloseSize)});
    const glm::vec2 c = close.centre();
    const float r = 0.5f * close.size.x;
    list.AddCircleFilled(Im(c), r, Color(kAdCloseDisc), 32);
    // Measured along each axis, so a stroke's end lies about 1.41 times as far from the centre as
    // this value.
    const float arm = r * kAdCloseArm;
    const float thickness = std::max(2.0f, r * kAdCloseStroke);
    list.AddLine(Im(c - glm::vec2(arm)), Im(c + glm::vec2(arm)), Color(kWhite), thickness);
    list.AddLine(Im(c + glm::vec2(-arm, arm)), Im(c + glm::vec2(arm, -arm)), Color(kWhite),
                 thickness);
    // The press may come after this draw, when the show has already ended, so the simulation is
    // asked again. The callback holds a reference to the ad services, which must outlive it, and
    // not to the show.
    hits.Add(close, [&ads] {
        if (ads.simulation().onScreen()) {
            ads.simulation().CloseEarly();
        }
    });
}

}  // namespace

std::string AdOverlay::Countdown(const FullScreenShow& show, double now) {
    // Rounds up, so 2.4 seconds left reads 3, and stays at 0 past the end. The tiny subtraction
    // absorbs floating-point error: 3.0000000001 left would otherwise read 4.
    const int left = std::max(0, static_cast<int>(std::ceil(show.endTime - now - 1e-9)));
    return fmt::format("Closes in {} s", left);
}

// A size larger than the canvas is cut to it on each axis: on a canvas 1000 wide, a width of 600
// starts at x 200 and one of 1200 becomes 1000 and starts at 0.
HudRect AdOverlay::BottomCentre(glm::vec2 canvas, glm::vec2 size) {
    const glm::vec2 fitted = glm::min(size, canvas);
    return HudRect{{0.5f * (canvas.x - fitted.x), kBottomMargin}, fitted};
}

// Shares the banner's fitting and centring; only the height above the bottom edge differs.
HudRect AdOverlay::MrecPlace(glm::vec2 canvas) {
    HudRect place = BottomCentre(canvas, kMrecSize);
    place.min.y = kMrecBottom;
    return place;
}

// The MREC is looked at first, so when a banner is on screen as well only the MREC is drawn. Empty
// when neither is shown.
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
