/*
 * Draws the HUD with ImGui draw lists, building its pictures from plain shapes chosen by words in
 * a picture's name. Create sets up the context, font and back ends. Each frame then runs from
 * BeginFrame through the draw calls to EndFrame, which submits what they recorded. DrawScene is
 * the main path: it converts layout rects to window points, draws world labels and controls on the
 * background list, and puts flying coins and arrows on the foreground list above them. Drawing a
 * control also registers its button's hit area, so what is seen and what can be pressed come from
 * the same rect.
 */
#include "render/HudRenderer.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "render/Batcher.h"
#include "render/FloatingJoystick.h"
#include "render/ImGuiConvert.h"
#include "render/ModelIcon.h"
#include "render/PointerArrow.h"
#include "render/Theme.h"
#include "render/Window.h"

namespace depot {

using namespace theme;

namespace {

// In order of preference: Create loads the first path that exists and does not look at the next.
constexpr std::array<std::string_view, 2> kFontFiles{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Only the picture is lowered, so the words must be given in lower case. A word matches anywhere
// in the name, and one name can match several tests: "CoinButton" holds both "coin" and "button".
// The order of the tests in the callers therefore decides which shape is drawn.
bool Names(std::string_view picture, std::initializer_list<std::string_view> words) {
    std::string lower(picture);
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(), [&lower](std::string_view word) {
        return lower.find(word) != std::string::npos;
    });
}

// Climbs from the object itself to the root, so the object that carries the Joystick counts as
// well as everything below it. DrawControls uses this to leave those objects out, since
// DrawJoystick draws the stick from its own state.
bool UnderJoystick(const GameObject& object) {
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        if (up->GetComponent<Joystick>()) {
            return true;
        }
    }
    return false;
}

// The icon a button's picture names ("video", "coin", "fuel", "gear"), at the button's left end.
void DrawIcon(ImDrawList& list, std::string_view picture, const HudRect& rect, glm::vec4 tint) {
    const float side = rect.size.y * kIconShare;
    // The centre is half the height in from the left and from the top, so the icon keeps to a
    // square at the left end however wide the button is: on a 300 x 100 button it is centred at
    // (50, 50) from the corner.
    const glm::vec2 c = rect.min + glm::vec2(0.5f * rect.size.y, 0.5f * rect.size.y);
    const ImU32 white = Color(kIconWhite * tint);
    if (Names(picture, {"video"})) {
        list.AddRectFilled(Im(c - glm::vec2(0.5f, 0.36f) * side),
                           Im(c + glm::vec2(0.5f, 0.36f) * side), white, 0.12f * side);
        list.AddTriangleFilled(Im(c + glm::vec2(-0.14f, -0.2f) * side),
                               Im(c + glm::vec2(-0.14f, 0.2f) * side),
                               Im(c + glm::vec2(0.22f, 0.0f) * side), Color(kBadgeBlue * tint));
    } else if (Names(picture, {"coin"})) {
        list.AddCircleFilled(Im(c), 0.45f * side, Color(kCoinGold * tint), 28);
        list.AddCircle(Im(c), 0.34f * side, Color(kCoinRim * tint), 28,
                       std::max(1.0f, 0.06f * side));
    } else if (Names(picture, {"gear"})) {
        constexpr int kTeeth = 8;
        // Eight teeth stand 45 degrees apart. Each is a quad running outward along its angle, with
        // its width taken on the perpendicular.
        for (int tooth = 0; tooth < kTeeth; ++tooth) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(tooth) /
                                static_cast<float>(kTeeth);
            const glm::vec2 along{std::cos(angle), std::sin(angle)};
            const glm::vec2 across{-along.y, along.x};
            const glm::vec2 inner = c + along * (0.3f * side);
            const glm::vec2 outer = c + along * (0.5f * side);
            const glm::vec2 half = across * (0.09f * side);
            list.AddQuadFilled(Im(inner - half), Im(outer - half), Im(outer + half),
                               Im(inner + half), white);
        }
        // The hub's radius of 0.36 reaches past the teeth's inner ends at 0.3, so it must come
        // after them to join them into one shape; the hole then goes on top of the hub.
        list.AddCircleFilled(Im(c), 0.36f * side, white, 24);
        list.AddCircleFilled(Im(c), 0.15f * side, Color(kGearHole * tint), 16);
    } else if (Names(picture, {"fuel"})) {
        // A drop: y grows downward in window points, so the circle at +0.12 is the belly and the
        // triangle's corner at -0.45 is the tip above it.
        list.AddCircleFilled(Im(c + glm::vec2(0.0f, 0.12f) * side), 0.3f * side, white, 24);
        list.AddTriangleFilled(Im(c + glm::vec2(-0.27f, 0.0f) * side),
                               Im(c + glm::vec2(0.27f, 0.0f) * side),
                               Im(c + glm::vec2(0.0f, -0.45f) * side), white);
    }
}

// The tutorial's arrow, pointing down at `target` (window points) from above it.
void DrawPointerArrow(ImDrawList& list, glm::vec2 target, float height, float scale) {
    // The size and the height are in reference pixels until multiplied by the scale; the target is
    // already in window points, where subtracting from y moves up.
    const float size = PointerArrow::kSize * scale;
    const glm::vec2 tip = target - glm::vec2(0.0f, height * scale);
    const glm::vec2 headLeft = tip + glm::vec2(-0.5f, -0.5f) * size;
    const glm::vec2 headRight = tip + glm::vec2(0.5f, -0.5f) * size;
    const glm::vec2 shaftMin = tip + glm::vec2(-0.2f, -1.05f) * size;
    // The shaft ends at -0.48 while the head begins at -0.5, so the two overlap by 0.02 of the
    // size and no gap shows between them.
    const glm::vec2 shaftMax = tip + glm::vec2(0.2f, -0.48f) * size;
    // The edge is the same arrow drawn first and larger, with the yellow one laid over it. At a
    // size of 100 the edge is 5: the shaft grows from 40 to 50 wide, and the head by 8 on each
    // side and 10 below the tip. Its slanted sides need more than the plain edge width to show a
    // border of similar thickness. Below a size of 40 the edge stays at 2.
    const float edge = std::max(2.0f, 0.05f * size);
    list.AddRectFilled(Im(shaftMin - glm::vec2(edge)), Im(shaftMax + glm::vec2(edge)),
                       Color(kArrowEdge), 0.1f * size);
    list.AddTriangleFilled(Im(headLeft + glm::vec2(-1.6f * edge, -edge)),
                           Im(headRight + glm::vec2(1.6f * edge, -edge)),
                           Im(tip + glm::vec2(0.0f, 2.0f * edge)), Color(kArrowEdge));
    list.AddRectFilled(Im(shaftMin), Im(shaftMax), Color(kArrowYellow), 0.1f * size);
    list.AddTriangleFilled(Im(headLeft), Im(headRight), Im(tip), Color(kArrowYellow));
}

// A parcel as the packages are built: a box of the kind's colour, its lit top, and the tape
// across both.
void DrawParcel(ImDrawList& list, const HudRect& rect, glm::vec4 color, glm::vec4 tint) {
    // Everything is a share of the shorter side, so the parcel keeps its proportions in a rect of
    // any shape. The front is moved down by 0.12 to make room for the top face: together they
    // reach from -0.36 to +0.38 of the side about the centre, which leaves the parcel nearly
    // centred.
    const float side = std::min(rect.size.x, rect.size.y);
    const glm::vec2 c = rect.centre();
    const glm::vec2 front = c + glm::vec2(0.0f, 0.12f) * side;
    const glm::vec2 half{0.4f * side, 0.26f * side};
    const float lift = 0.22f * side;  // the top face, seen from above
    // Each channel is capped at 1 after the brightening, and the colour's own alpha is kept, so
    // the top fades together with the front.
    const glm::vec4 top =
        glm::vec4(glm::min(glm::vec3(color) * kParcelTopLight, glm::vec3(1.0f)), color.w);
    list.AddRectFilled(Im(front - half), Im(front + half), Color(color * tint), 0.08f * side);
    // The top face's left edge slants right by the lift while its right edge goes straight up, so
    // the back edge is shorter than the front one.
    list.AddQuadFilled(Im(front + glm::vec2(-half.x, -half.y)),
                       Im(front + glm::vec2(-half.x + lift, -half.y - lift)),
                       Im(front + glm::vec2(half.x + lift * 0.0f, -half.y - lift)),
                       Im(front + glm::vec2(half.x, -half.y)), Color(top * tint));
    const ImU32 tape = Color(kParcelTape * tint);
    list.AddRectFilled(Im(front + glm::vec2(-0.06f * side, -half.y)),
                       Im(front + glm::vec2(0.06f * side, half.y)), tape);
    // On the top face the tape leans by half the lift, midway between the slanted left edge and
    // the upright right edge, so it continues the front's strip along the middle of the face.
    list.AddQuadFilled(Im(front + glm::vec2(-0.06f * side, -half.y)),
                       Im(front + glm::vec2(-0.06f * side + 0.5f * lift, -half.y - lift)),
                       Im(front + glm::vec2(0.06f * side + 0.5f * lift, -half.y - lift)),
                       Im(front + glm::vec2(0.06f * side, -half.y)), tape);
    list.AddRect(Im(front - half), Im(front + half), Color(kParcelEdge * tint), 0.08f * side, 0,
                 std::max(1.0f, 0.04f * side));
}

// A model's flat picture (ModelIcon) in `rect`.
void DrawModel(ImDrawList& list, std::span<const GameObject* const> models, const HudRect& rect,
               glm::vec4 tint) {
    // One buffer is cleared and refilled for each face, which keeps its storage from face to face.
    // The faces are painted in the order ModelIcon gives them, so later ones cover earlier ones,
    // and each must be convex for AddConvexPolyFilled.
    std::vector<ImVec2> outline;
    for (const ModelIcon::Face& face : ModelIcon::Of(models, rect)) {
        outline.clear();
        for (const glm::vec2 point : face.points) {
            outline.push_back(Im(point));
        }
        list.AddConvexPolyFilled(outline.data(), static_cast<int>(outline.size()),
                                 Color(face.color * tint));
    }
}

// What a zone opens or a station sells, on a dark disc: drawn from its models (a machine of its
// kind, a car, a worker) where it names them, else a machine with its hopper, a car, a worker in
// his cap, a room with its door.
void DrawZoneIcon(ImDrawList& list, WorldLabels::Icon icon,
                  std::span<const GameObject* const> models, const HudRect& rect, glm::vec4 tint) {
    const float s = std::min(rect.size.x, rect.size.y);
    const glm::vec2 c = rect.centre();
    // Turns shares of the icon's side, measured from its centre, into window points. Negative y is
    // up, so the worker's cap at -0.3 to -0.2 sits above the head centred at -0.14.
    const auto at = [&c, s](float x, float y) { return Im(c + glm::vec2(x, y) * s); };
    list.AddCircleFilled(Im(c), 0.5f * s, Color(kIconDisc * tint), 28);
    // Models take precedence over the icon kind; the shapes below are drawn only when the span is
    // empty. The disc is already down in both cases.
    if (!models.empty()) {
        DrawModel(list, models, rect, tint);
        return;
    }
    const ImU32 white = Color(kIconWhite * tint);
    switch (icon) {
        case WorldLabels::Icon::machine:
            list.AddRectFilled(at(-0.26f, -0.1f), at(0.26f, 0.3f), white, 0.04f * s);
            list.AddRectFilled(at(-0.14f, -0.28f), at(0.14f, -0.1f), white, 0.04f * s);
            list.AddRectFilled(at(-0.12f, 0.02f), at(0.12f, 0.16f), Color(kIconAccent * tint));
            break;
        case WorldLabels::Icon::port:
            list.AddRectFilled(at(-0.32f, -0.16f), at(0.1f, 0.14f), white, 0.03f * s);
            list.AddRectFilled(at(0.1f, -0.06f), at(0.32f, 0.14f), white, 0.03f * s);
            list.AddCircleFilled(at(-0.18f, 0.18f), 0.08f * s, Color(kIconAccent * tint), 12);
            list.AddCircleFilled(at(0.2f, 0.18f), 0.08f * s, Color(kIconAccent * tint), 12);
            break;
        case WorldLabels::Icon::worker:
            list.AddCircleFilled(at(0.0f, -0.14f), 0.13f * s, white, 16);
            list.AddRectFilled(at(-0.2f, 0.04f), at(0.2f, 0.32f), white, 0.1f * s);
            list.AddRectFilled(at(-0.15f, -0.3f), at(0.15f, -0.2f), Color(kIconAccent * tint),
                               0.04f * s);
            break;
        case WorldLabels::Icon::room:
            list.AddTriangleFilled(at(-0.3f, -0.04f), at(0.0f, -0.3f), at(0.3f, -0.04f), white);
            list.AddRectFilled(at(-0.22f, -0.04f), at(0.22f, 0.28f), white);
            list.AddRectFilled(at(-0.07f, 0.08f), at(0.07f, 0.28f), Color(kIconAccent * tint));
            break;
        case WorldLabels::Icon::none:
            break;
    }
}

// The package on top of the holder that an icon belongs to (a car's load), or null while it
// holds none.
const GameObject* TopPackage(const GameObject& icon) {
    // The icon's parent is the canvas and the canvas's parent is the holder. An icon with fewer
    // than two ancestors has no holder and gives null.
    const GameObject* canvas = icon.transform.parent();
    const GameObject* holder = canvas ? canvas->transform.parent() : nullptr;
    if (!holder) {
        return nullptr;
    }
    const GameObject* top = nullptr;
    // Looks exactly two levels below the holder. A later match replaces an earlier one, so the top
    // package is the last in child order; heights are not compared. The MeshRenderer test passes
    // over tagged objects that have no mesh of their own.
    for (const GameObject* child : holder->transform.children()) {
        for (const GameObject* item : child->transform.children()) {
            if (item->tag.find("Package") != std::string::npos &&
                item->GetComponent<MeshRenderer>()) {
                top = item;
            }
        }
    }
    return top;
}

// A picture drawn from shapes: the name picks the shape, the fill amount how much of it shows.
void DrawImage(ImDrawList& list, const Image& image, const HudRect& rect, float scale,
               glm::vec4 tint) {
    // The first matching family of names wins and returns; a name that matches none ends as a
    // rounded rect. The image's own colour applies to rings, arrows and rects, while coins and
    // badges use theme colours and take only the tint.
    const glm::vec4 color = image.color * tint;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const float side = std::min(rect.size.x, rect.size.y);
    const glm::vec2 centre = rect.centre();
    if (Names(image.picture, {"ring", "circle", "radial"})) {
        const float thickness = side * kRingThickness;
        // A stroke is centred on its radius, so half the thickness is taken off to keep the ring
        // inside the rect: with a side of 100 and a thickness of 10 the radius is 45 and the outer
        // edge lies at 50.
        const float radius = 0.5f * side - 0.5f * thickness;
        list.AddCircle(Im(centre), radius, Color(color * kRingTrack), 48, thickness);
        if (fill > 0.0f) {
            // Angle 0 points right and y grows downward, so minus a quarter turn starts the arc at
            // the top and it runs clockwise. A fill of 0.25 ends at angle 0, at three o'clock.
            const float start = -0.5f * std::numbers::pi_v<float>;
            list.PathArcTo(Im(centre), radius, start,
                           start + 2.0f * std::numbers::pi_v<float> * fill, 48);
            list.PathStroke(Color(color), 0, thickness);
        }
        return;
    }
    // A coin name that also says "button" is passed on to the rounded rect below, where DrawIcon
    // puts the coin at its left end; without this exception the whole button would become one
    // large coin.
    if (Names(image.picture, {"coin", "money", "cash", "dollar"}) &&
        !Names(image.picture, {"button"})) {
        const float radius = 0.5f * side;
        list.AddCircleFilled(Im(centre), radius, Color(kCoinGold * tint), 32);
        list.AddCircle(Im(centre), radius * kCoinRimShare, Color(kCoinRim * tint), 32,
                       std::max(1.0f, radius * kCoinRimWidth));
        return;
    }
    if (Names(image.picture, {"arrow", "pointer", "hand"})) {
        // The arrow is stretched to the full rect and points down: the shaft fills the upper half
        // and the head narrows to a tip at the middle of the bottom edge.
        const glm::vec2 top = rect.min;
        const glm::vec2 size = rect.size;
        list.AddRectFilled(Im(top + size * glm::vec2(0.35f, 0.0f)),
                           Im(top + size * glm::vec2(0.65f, 0.5f)), Color(color));
        list.AddTriangleFilled(Im(top + size * glm::vec2(0.1f, 0.5f)),
                               Im(top + size * glm::vec2(0.9f, 0.5f)),
                               Im(top + size * glm::vec2(0.5f, 1.0f)), Color(color));
        return;
    }
    if (Names(image.picture, {"badge"})) {
        const float radius = 0.5f * side;
        list.AddCircleFilled(Im(centre), radius, Color(kBadgeBlue * tint), 40);
        list.AddCircle(Im(centre), radius * kBadgeRingShare, Color(kBadgeRing * tint), 40,
                       std::max(2.0f, radius * kBadgeRingWidth));
        return;
    }
    const float rounding =
        Names(image.picture, {"round", "button", "pill"}) ? 0.5f * side : kCornerRounding * scale;
    // An empty fill draws nothing at all, the icon included.
    if (fill <= 0.0f) {
        return;
    }
    // The fill cuts the full shape from the right instead of narrowing it, so the left corners
    // keep their rounding: a rect 200 wide at a fill of 0.25 shows its left 50.
    const glm::vec2 filledMax = rect.min + glm::vec2(rect.size.x * fill, rect.size.y);
    list.PushClipRect(Im(rect.min), Im(filledMax), true);
    // A soft shade under the shape gives it some depth.
    const glm::vec2 down{0.0f, kDropShadeOffset * side};
    list.AddRectFilled(Im(rect.min + down), Im(rect.max() + down),
                       Color(kDropShade * glm::vec4(1.0f, 1.0f, 1.0f, color.w)), rounding);
    list.AddRectFilled(Im(rect.min), Im(rect.max()), Color(color), rounding);
    list.PopClipRect();
    // Drawn after the clip is popped, so a partly filled button still shows its icon whole.
    DrawIcon(list, image.picture, rect, tint);
}

// The track is drawn in full, then the same shape in the fill colour, clipped at the value. The
// rounded left end therefore stays in place at small values, where a narrower rounded rect would
// change shape.
void DrawSlider(ImDrawList& list, const Slider& slider, const HudRect& rect) {
    const float rounding = 0.5f * std::min(rect.size.x, rect.size.y);
    list.AddRectFilled(Im(rect.min), Im(rect.max()), Color(kSliderTrack), rounding);
    // The share is counted from zero: a value of 30 with a maximum of 120 fills a quarter. A
    // maximum of zero or less counts as empty, which also avoids dividing by zero.
    const float part =
        slider.maxValue > 0.0f ? std::clamp(slider.value / slider.maxValue, 0.0f, 1.0f) : 0.0f;
    if (part <= 0.0f) {
        return;
    }
    const glm::vec2 filledMax = rect.min + glm::vec2(rect.size.x * part, rect.size.y);
    list.PushClipRect(Im(rect.min), Im(filledMax), true);
    list.AddRectFilled(Im(rect.min), Im(rect.max()), Color(kSliderFill), rounding);
    list.PopClipRect();
}

}  // namespace

std::unique_ptr<HudRenderer> HudRenderer::Create(const Window& window) {
    // The context must exist before anything else here, since GetIO and both back ends work on the
    // current context.
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    std::unique_ptr<HudRenderer> hud(new HudRenderer());
    ImGuiIO& io = ImGui::GetIO();
    // With null names ImGui neither reads or writes a settings file nor picks a default log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;

    // On a high density display the drawable has more pixels than the window has points: 2160
    // pixels over 1080 points gives 2, and the font is rasterized at twice its size to stay sharp.
    // The ratio is never taken below 1.
    const float pixelsPerPoint =
        std::max(1.0f, static_cast<float>(window.drawableSize().x) / window.size().x);
    ImFontConfig config;
    // Rasterized large and drawn smaller, the glyphs need no oversampling: a third of the atlas.
    config.OversampleH = 1;
    config.OversampleV = 1;
    for (const std::string_view file : kFontFiles) {
        std::error_code error;
        // The overload with an error code reports a path that cannot be checked as not existing,
        // where the other one would throw.
        if (std::filesystem::exists(file, error)) {
            hud->font_ = io.Fonts->AddFontFromFileTTF(std::string(file).c_str(),
                                                      kFontPoints * pixelsPerPoint, &config);
            break;
        }
    }
    // The font pointer must not be null from here on, as DrawLabel and TextExtent use it without a
    // test.
    if (!hud->font_) {
        Log::Info("DejaVu Sans is not installed; the HUD uses ImGui's own font");
        hud->font_ = io.Fonts->AddFontDefault();
    }
    // On failure the context is destroyed here and started_ is still false, so the destructor that
    // runs when hud goes out of scope does not shut down the back ends or destroy the context a
    // second time.
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init(window.shaderHeader())) {
        Log::Error("Cannot start the HUD's ImGui back ends");
        ImGui::DestroyContext();
        return nullptr;
    }
    // Once the atlas is in its texture, ImGui's own copies of its pixels are of no further use.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    io.Fonts->ClearTexData();
    // Set only after every step has succeeded, since it tells the destructor that the back ends
    // and the context are its to tear down.
    hud->started_ = true;
    return hud;
}

// The reverse of the order in Create: the back ends keep their state in the ImGui context, so the
// context goes last.
HudRenderer::~HudRenderer() {
    if (started_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

// Has to come before any draw call of the frame, and each call needs its EndFrame. The back ends
// go first because ImGui::NewFrame reads the display size and time step that the SDL one supplies.
void HudRenderer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// ImGui renders this list after the background list, so what is put here covers labels and
// controls whatever the order of the calls. The list is refilled each frame, so the reference
// should not be kept.
ImDrawList& HudRenderer::overlay() const {
    return *ImGui::GetForegroundDrawList();
}

// Splits the text into lines, shrinks the size if the widest line is over the limit, then draws
// each line centred on its own about `centre`. A `maxWidth` of zero or less means no limit.
void HudRenderer::DrawLabel(ImDrawList& list, const std::string& text, glm::vec2 centre,
                            float points, glm::vec4 color, float maxWidth) const {
    if (text.empty() || points <= 0.0f) {
        return;
    }
    auto extentOf = [this](float size, std::string_view line) {
        const ImVec2 e =
            font_->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size());
        return glm::vec2(e.x, e.y);
    };
    std::vector<std::string_view> lines;
    // The views point into `text` and copy nothing. When no newline is left, npos is cut to the
    // text's length, and the next start lies past the end and stops the loop. The test uses <= so
    // that a closing newline still yields a last, empty line: "a\n" gives "a" and "".
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    float widest = 0.0f;
    for (const std::string_view line : lines) {
        widest = std::max(widest, extentOf(points, line).x);
    }
    // One factor for all lines keeps them the same size: a widest line of 300 against a limit of
    // 200 takes 30 points down to 20. The line widths are measured again at the new size when
    // drawn.
    if (maxWidth > 0.0f && widest > maxWidth) {
        points *= maxWidth / widest;
    }
    // Measured on a fixed sample, so every line takes the same height, an empty one too.
    const float lineHeight = extentOf(points, "Ag").y;
    // A weighted brightness of the colour, with green counting most. Only light text gets an
    // outline; dark text is drawn plain.
    const bool light = 0.3f * color.x + 0.59f * color.y + 0.11f * color.z > kLightTextLuma;
    const ImU32 shade = Color(kTextOutline * glm::vec4(1.0f, 1.0f, 1.0f, color.w));
    const float outline = std::max(1.0f, points * kTextOutlineShare);
    // The top of the whole block, not of a line: two lines of 20 centred at 100 start at 80.
    float y = centre.y - 0.5f * lineHeight * static_cast<float>(lines.size());
    for (const std::string_view line : lines) {
        const glm::vec2 at{centre.x - 0.5f * extentOf(points, line).x, y};
        if (light) {
            // The outline is the same text drawn six times in the shade colour, each copy shifted
            // a little, before the real text covers the middle. The shifts reach further down than
            // up, so the shade is heavier below. Each light line costs seven text draws.
            for (const glm::vec2 offset : {glm::vec2{-1, 0}, glm::vec2{1, 0}, glm::vec2{0, -1},
                                           glm::vec2{0, 1}, glm::vec2{1, 1}, glm::vec2{0, 1.6f}}) {
                list.AddText(font_, points, Im(at + offset * outline), shade, line.data(),
                             line.data() + line.size());
            }
        }
        list.AddText(font_, points, Im(at), Color(color), line.data(), line.data() + line.size());
        y += lineHeight;
    }
}

// Measures with the font that DrawLabel draws with, so the room kept for a label fits the text put
// in it. Newlines count: the width is that of the widest line and the height that of all lines.
glm::vec2 HudRenderer::TextExtent(const std::string& text, float points) const {
    const ImVec2 extent = font_->CalcTextSizeA(points, FLT_MAX, 0.0f, text.c_str());
    return {extent.x, extent.y};
}

// The world labels first, laid out clear of the screen controls, then the screen controls over
// them; the arrows go over everything.
void HudRenderer::DrawScene(const Scene& scene, const HudLayout& layout, HudHitAreas& hits,
                            WorldLabels& labels, const MoneyTexts& money, float frameSeconds,
                            const std::optional<HudRect>& adView) {
    std::vector<HudRect> hud = WorldLabels::HudRects(scene, layout);
    // The ad view comes in reference pixels while the other rects are in window points. Once
    // added, it keeps labels clear of it and takes part in the test for a covered screen below.
    if (adView) {
        hud.push_back(layout.ToWindow(*adView));
    }
    // Layout has to run before DrawWorldLabels, which only draws the blocks it has placed. The
    // callback lets it measure text without knowing the font.
    labels.Layout(
        scene, layout, hud,
        [this](const Text& text, float points) { return TextExtent(text.text, points); },
        frameSeconds);
    // Labels and controls share the background list, so the order of these two calls is what puts
    // the controls on top.
    DrawWorldLabels(labels, layout.scale());
    DrawControls(scene, layout, hits, money);
    DrawCoins(money, layout.scale());
    // A panel over the whole screen hides the world, and the arrows that point into it.
    const glm::vec2 window = layout.ToWindow(layout.canvas()).size;
    // Half a point of slack on each side absorbs rounding in the conversion to window points: on a
    // window 400 wide, a rect from 0.3 to 399.7 still counts as covering it.
    const bool covered = std::any_of(hud.begin(), hud.end(), [window](const HudRect& rect) {
        return rect.min.x <= 0.5f && rect.min.y <= 0.5f && rect.max().x >= window.x - 0.5f &&
               rect.max().y >= window.y - 0.5f;
    });
    if (!covered) {
        DrawArrows(scene, layout);
    }
}

void HudRenderer::DrawCoins(const MoneyTexts& money, float scale) {
    ImDrawList& list = overlay();
    const float radius = kFlyingCoinRadius * scale;
    for (const MoneyTexts::Coin& coin : money.coins()) {
        // A coin with a negative age is held in the list but not shown.
        if (coin.age < 0.0f) {
            continue;
        }
        const glm::vec2 at = coin.Position();
        // At progress 0 the coin has its full radius, at progress 1 only the share left by
        // kFlyingCoinShrink. The rim's width is taken from the full radius, so it does not thin as
        // the coin shrinks.
        const float shrink = 1.0f - kFlyingCoinShrink * coin.Progress();
        list.AddCircleFilled(Im(at), radius * shrink, Color(kCoinGold), 20);
        list.AddCircle(Im(at), radius * shrink * kFlyingCoinRimShare, Color(kCoinRim), 20,
                       std::max(1.0f, kFlyingCoinRimWidth * radius));
    }
}

void HudRenderer::DrawWorldLabels(const WorldLabels& labels, float scale) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Farthest first, so that a nearer block fading in lies over a farther one fading out.
    for (auto block = labels.blocks().rbegin(); block != labels.blocks().rend(); ++block) {
        if (block->alpha <= 0.0f) {
            continue;
        }
        // White with the block's alpha: multiplying by it leaves colours alone and fades icon,
        // pictures and text together.
        const glm::vec4 tint{1.0f, 1.0f, 1.0f, block->alpha};
        if (block->icon != WorldLabels::Icon::none) {
            DrawZoneIcon(list, block->icon, block->models, block->iconRect, tint);
        }
        for (const WorldLabels::Label& label : block->labels) {
            const auto* image = label.object->GetComponent<Image>();
            const auto* text = label.object->GetComponent<Text>();
            // Decides the picture's place as well: behind text it is centred in the label's rect,
            // alone it sits at the rect's top left corner.
            const bool textDrawn = text && text->enabled && !text->text.empty();
            // Floor fill pictures are left out here even though they are enabled images.
            if (image && image->enabled && !Batcher::IsFloorFill(image->picture)) {
                const float side =
                    WorldLabels::kImageSize * label.object->transform.lossyScale().x * scale;
                const glm::vec2 centre =
                    textDrawn ? label.rect.centre() : label.rect.min + glm::vec2(0.5f * side);
                const HudRect square{centre - glm::vec2(0.5f * side), glm::vec2(side)};
                if (Names(image->picture, {"package", "parcel"})) {
                    // The kind's own model once the car holds one; a plain parcel before.
                    if (const GameObject* top = TopPackage(*label.object)) {
                        const GameObject* models[] = {top};
                        DrawModel(list, models, square, tint);
                    } else {
                        DrawParcel(list, square, image->color, tint);
                    }
                } else {
                    DrawImage(list, *image, square, scale, tint);
                }
            }
            // Comes after the picture, so the text lies over it.
            if (textDrawn) {
                DrawLabel(list, text->text, label.rect.centre(), text->fontSize * scale,
                          text->color * tint);
            }
        }
    }
}

// Handles arrows that stand in the world, that is images without a UiRect; those with one are
// screen controls and go through DrawControls.
void HudRenderer::DrawArrows(const Scene& scene, const HudLayout& layout) {
    const Camera* camera = Camera::Main(scene);
    if (!camera) {
        return;
    }
    for (const auto& object : scene.objects()) {
        const auto* image = object->GetComponent<Image>();
        if (!image || !image->enabled || object->GetComponent<UiRect>() ||
            !object->activeInHierarchy() || !Names(image->picture, {"arrow", "pointer"})) {
            continue;
        }
        // Projecting onto the canvas size gives reference pixels with the origin at the bottom
        // left, which ToWindow then scales and flips.
        const glm::vec3 point =
            camera->WorldToScreenPoint(object->transform.position(), layout.canvasSize());
        // A point behind the camera would still project to some place on the screen, mirrored, so
        // only depths beyond the near plane get an arrow.
        if (point.z > camera->nearPlane) {
            DrawPointerArrow(overlay(), layout.ToWindow(glm::vec2(point)),
                             PointerArrow::TipHeight(scene.time()), layout.scale());
        }
    }
}

void HudRenderer::DrawControls(const Scene& scene, const HudLayout& layout, HudHitAreas& hits,
                               const MoneyTexts& money) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float scale = layout.scale();
    // Controls are painted in the scene's object order, so a later object covers an earlier one,
    // and the hit areas are added in that same order.
    for (const auto& object : scene.objects()) {
        const auto* text = object->GetComponent<Text>();
        const auto* image = object->GetComponent<Image>();
        const auto* slider = object->GetComponent<Slider>();
        const auto* button = object->GetComponent<Button>();
        // Needs something to show or press, a UiRect to place it and an active chain of parents.
        // Objects under a joystick and texts that `money` reports as merged are skipped entirely,
        // hit area included.
        if ((!text && !image && !slider && !button) || !object->GetComponent<UiRect>() ||
            !object->activeInHierarchy() || UnderJoystick(*object) || money.Merged(*object)) {
            continue;
        }
        const HudRect rect = layout.ToWindow(layout.RectOf(*object));
        // A button that is disabled or not interactable dims its own image and text; the slider
        // takes no tint.
        const bool off = button && (!button->interactable || !button->enabled);
        const glm::vec4 tint = off ? kDisabledTint : glm::vec4(1.0f);
        if (image && image->enabled) {
            // A picture that names a scene object (a task's package kind) shows its model.
            const GameObject* model = image->picture.find('/') != std::string::npos
                                          ? scene.Find(image->picture)
                                          : nullptr;
            if (model) {
                const GameObject* models[] = {model};
                DrawModel(list, models, rect, tint);
            } else {
                DrawImage(list, *image, rect, scale, tint);
            }
        }
        if (slider && slider->enabled) {
            DrawSlider(list, *slider, rect);
        }
        if (text && text->enabled) {
            // A reading from `money` replaces the object's text and is drawn without a width
            // limit, so it keeps its font size even where it is wider than the rect. Ordinary text
            // shrinks to fit.
            const std::optional<std::string> merged = money.Reading(*object);
            DrawLabel(list, merged ? *merged : text->text, rect.centre(), text->fontSize * scale,
                      text->color * tint, merged ? 0.0f : rect.size.x);
        }
        // The area is added for an enabled button even when it is not interactable; here only the
        // tint tells the two apart. The callback holds a Ref rather than the raw pointer and asks
        // for the button again when it runs, so a button that is gone by then is not touched.
        if (button && button->enabled) {
            hits.Add(
                rect,
                [target = Ref<Button>(button)] {
                    if (Button* pressed = target.get()) {
                        pressed->Click();
                    }
                },
                object->Path());
        }
    }
}

// The stick's base and knob are in reference pixels, and so is its radius until scaled, so it
// takes the same share of the canvas in any window. The knob is drawn last to lie over the base.
void HudRenderer::DrawJoystick(const FloatingJoystick& joystick, const HudLayout& layout) {
    if (!joystick.active()) {
        return;
    }
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float radius = FloatingJoystick::kRadius * layout.scale();
    const glm::vec2 base = layout.ToWindow(joystick.base());
    list.AddCircleFilled(Im(base), radius, Color(kJoystickBase), 48);
    list.AddCircle(Im(base), radius, Color(kJoystickRim), 48,
                   std::max(2.0f, radius * kJoystickRimWidth));
    const glm::vec2 knob = layout.ToWindow(joystick.knob());
    const float knobRadius = radius * kJoystickKnobShare;
    list.AddCircleFilled(Im(knob), knobRadius, Color(kJoystickKnob), 32);
    list.AddCircle(Im(knob), knobRadius, Color(kJoystickKnobRim), 32, kJoystickKnobRimWidth);
}

void HudRenderer::DrawNotice(const std::string& text, const HudLayout& layout) {
    ImDrawList& list = overlay();
    const glm::vec2 canvas = layout.canvasSize();
    // The rect is given in reference pixels with y upward, so kNoticeTop is the distance from the
    // canvas's top edge down to the box's lower edge, and the box rises from there by
    // kNoticeHeight. The margin is a share of the width taken on both sides: 0.1 of 1080 would
    // leave a box 864 wide starting at 108.
    const HudRect box =
        layout.ToWindow(HudRect{{canvas.x * kNoticeMargin, canvas.y - kNoticeTop},
                                {canvas.x * (1.0f - 2.0f * kNoticeMargin), kNoticeHeight}});
    list.AddRectFilled(Im(box.min), Im(box.max()), Color(kNoticeBox),
                       kCornerRounding * layout.scale());
    // The width limit is a share of the box, so a long notice shrinks and keeps some space at both
    // sides.
    DrawLabel(list, text, box.centre(), kNoticePoints * layout.scale(), kWhite,
              box.size.x * kNoticeTextShare);
}

// Closes the frame: Render finishes the lists and the back end draws them into the current
// framebuffer, so the scene behind the HUD must already be there. The draw data is valid only
// until the next BeginFrame.
int HudRenderer::EndFrame() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // Counts the commands in all lists. ImGui starts a new command when the clip rect or texture
    // changes, so each partly filled image or slider can add to the number.
    int drawCalls = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    }
    return drawCalls;
}

}  // namespace depot
