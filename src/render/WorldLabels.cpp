/*
 * Turns a scene's world texts and pictures into placed, fading blocks for one frame. Layout has
 * Collect project the labels to the window, group them by parent and add icons; it then places the
 * blocks one by one, nearest first, around the HUD rects its caller passes in and the blocks
 * already placed. blocks_ is rebuilt on every call, while fades_ carries each block's alpha over
 * to the next one, so Layout expects one call per frame with that frame's duration.
 */
#include "render/WorldLabels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/loader/FieldList.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "render/Batcher.h"

namespace depot {

namespace {

constexpr int kPushPasses = 3;  // a label inside a block is pushed off the others this often

// The comparisons are strict, so rects that only share an edge do not overlap: 0 to 10 beside 10
// to 20 is clear.
bool Overlap(const HudRect& a, const HudRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// The size grows by twice `by` so that the centre stays: 10 to 30 grown by 4 becomes 6 to 34.
HudRect Grown(const HudRect& rect, float by) {
    return HudRect{rect.min - glm::vec2(by), rect.size + glm::vec2(2.0f * by)};
}

HudRect Union(const HudRect& a, const HudRect& b) {
    const glm::vec2 low = glm::min(a.min, b.min);
    return HudRect{low, glm::max(a.max(), b.max()) - low};
}

HudRect Moved(const HudRect& rect, glm::vec2 by) {
    return HudRect{rect.min + by, rect.size};
}

// Matches anywhere in the name and in any case. The lambda takes unsigned char because
// std::tolower is undefined for negative values.
bool NamesArrow(std::string_view picture) {
    std::string lower(picture);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("arrow") != std::string::npos || lower.find("pointer") != std::string::npos;
}

// The walk starts at the object itself, so the one carrying the Joystick counts too.
bool UnderJoystick(const GameObject& object) {
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        if (up->GetComponent<Joystick>()) {
            return true;
        }
    }
    return false;
}

// Pushes `rect` off `other` along the axis on which their centres are farther apart.
HudRect PushedOff(const HudRect& rect, const HudRect& other) {
    const glm::vec2 apart = rect.centre() - other.centre();
    // The distances are weighed against the other rect's size, multiplied crosswise to avoid a
    // division. With `other` 100 by 20 and centres 30 and 10 apart, 30 * 20 is less than 10 * 100,
    // so the push is vertical.
    if (std::abs(apart.x) * other.size.y > std::abs(apart.y) * other.size.x) {
        const float x = apart.x >= 0.0f ? other.max().x + WorldLabels::kGap - rect.min.x
                                        : other.min.x - WorldLabels::kGap - rect.max().x;
        return Moved(rect, {x, 0.0f});
    }
    // Equal centres land here and count as positive. Two labels both spanning y 100 to 120 give
    // 120 + 4 - 100 = 24, so the pushed one spans 124 to 144.
    const float y = apart.y >= 0.0f ? other.max().y + WorldLabels::kGap - rect.min.y
                                    : other.min.y - WorldLabels::kGap - rect.max().y;
    return Moved(rect, {0.0f, y});
}

// The group's (or its parent's) first component of one of `types`, or null.
Component* ComponentNear(const GameObject& group, std::initializer_list<std::string_view> types) {
    // The group's own components are searched before its parent's; nothing higher up is looked at.
    int depth = 0;
    for (const GameObject* up = &group; up && depth < 2; up = up->transform.parent(), ++depth) {
        for (const auto& component : up->components()) {
            if (std::find(types.begin(), types.end(), component->TypeName()) != types.end()) {
                return component.get();
            }
        }
    }
    return nullptr;
}

// The object a component's reference field (to an object or to a component) points at, or null.
const GameObject* Referenced(Component* component, std::string_view field) {
    // Null is accepted so that a ComponentNear or FirstOfType result can be passed straight in.
    if (!component) {
        return nullptr;
    }
    const FieldList fields(*component);
    const FieldInfo* info = fields.Find(field);
    if (!info) {
        return nullptr;
    }
    if (const auto* object = std::get_if<ObjectRef*>(&info->value)) {
        return (*object)->get();
    }
    if (const auto* ref = std::get_if<ComponentRefField>(&info->value)) {
        const Component* target = ref->ref->component();
        return target ? &target->gameObject() : nullptr;
    }
    return nullptr;
}

// Takes the first match in scene order, without asking whether its object is active.
Component* FirstOfType(const Scene& scene, std::string_view type) {
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (component->TypeName() == type) {
                return component.get();
            }
        }
    }
    return nullptr;
}

}  // namespace

// The type names here mirror those in IconOf, so a new kind of zone needs an entry in both to get
// an icon with models. The types IconOf maps to Icon::room have no branch here and yield an empty
// list.
std::vector<const GameObject*> WorldLabels::ModelsOf(const GameObject& group) {
    if (Component* zone = ComponentNear(group, {"UnlockMachine", "UnlockMachineWithRV"})) {
        const GameObject* machine = Referenced(zone, "targetMachine");
        if (!machine) {
            return {};
        }
        // The package comes from a PackageMaker on the machine or its parent; without one the
        // machine is shown alone.
        const GameObject* package =
            Referenced(ComponentNear(*machine, {"PackageMaker"}), "packageTemplate");
        return package ? std::vector{machine, package} : std::vector{machine};
    }
    const GameObject* model = nullptr;
    // These components only select the branch: the car model is read from the scene's first
    // CarsFactoryManager, not from the zone.
    if (ComponentNear(group, {"UnlockPort", "UnlockPortWithRV", "UpgradeCar"})) {
        model = Referenced(FirstOfType(group.scene(), "CarsFactoryManager"), "carTemplate");
    } else if (Component* station = ComponentNear(group, {"UpgradeWorkers"})) {
        model = Referenced(station, "workerTemplate");
    } else if (Component* station = ComponentNear(group, {"UpgradePlayer"})) {
        model = Referenced(station, "playerController");
    }
    return model ? std::vector{model} : std::vector<const GameObject*>{};
}

WorldLabels::Icon WorldLabels::IconOf(const GameObject& group) {
    int depth = 0;
    for (const GameObject* up = &group; up && depth < 2; up = up->transform.parent(), ++depth) {
        for (const auto& component : up->components()) {
            const std::string_view type = component->TypeName();
            if (type == "UnlockMachine" || type == "UnlockMachineWithRV") {
                return Icon::machine;
            }
            if (type == "UnlockPort" || type == "UnlockPortWithRV" || type == "UpgradeCar") {
                return Icon::port;
            }
            if (type == "UpgradeWorkers" || type == "UpgradePlayer") {
                return Icon::worker;
            }
            if (type == "UnlockOffice" || type == "UnlockBonus" || type == "UnlockNextLevel") {
                return Icon::room;
            }
        }
    }
    return Icon::none;
}

std::vector<HudRect> WorldLabels::HudRects(const Scene& scene, const HudLayout& layout) {
    std::vector<HudRect> rects;
    for (const auto& object : scene.objects()) {
        const bool drawn = object->GetComponent<Text>() || object->GetComponent<Image>() ||
                           object->GetComponent<Slider>() || object->GetComponent<Button>();
        // Joystick parts are left out, so they never push a world label aside or hide it.
        if (drawn && object->GetComponent<UiRect>() && object->activeInHierarchy() &&
            !UnderJoystick(*object)) {
            rects.push_back(layout.ToWindow(layout.RectOf(*object)));
        }
    }
    return rects;
}

bool WorldLabels::IsLabel(const GameObject& object) {
    // A UiRect marks a screen control, which HudRects handles instead.
    if (object.GetComponent<UiRect>() || !object.activeInHierarchy() || UnderJoystick(object)) {
        return false;
    }
    const auto* text = object.GetComponent<Text>();
    const auto* image = object.GetComponent<Image>();
    const bool hasText = text && text->enabled && !text->text.empty();
    const bool hasImage = image && image->enabled && !Batcher::IsFloorFill(image->picture) &&
                          !NamesArrow(image->picture);
    // Either part is enough: an arrow picture with a non-empty, enabled text is still a label.
    return hasText || hasImage;
}

// Scene order matters here: it sets the order of the blocks and decides which label of a block
// keeps its place. Without a main camera the result is empty, and Layout then forgets all fades as
// well.
std::vector<WorldLabels::Block> WorldLabels::Collect(const Scene& scene, const HudLayout& layout,
                                                     const Measure& measure) const {
    std::vector<Block> blocks;
    const Camera* camera = Camera::Main(scene);
    if (!camera) {
        return blocks;
    }
    const glm::vec3 eye = camera->gameObject().transform.position();
    for (const auto& object : scene.objects()) {
        if (!IsLabel(*object)) {
            continue;
        }
        const glm::vec3 point =
            camera->WorldToScreenPoint(object->transform.position(), layout.canvasSize());
        // z is the depth in front of the camera. A group whose labels are all dropped here gets no
        // block, so its fade starts again from 0 when it returns.
        if (point.z <= camera->nearPlane) {
            continue;
        }
        const glm::vec2 centre = layout.ToWindow(glm::vec2(point));
        // Starts as a point and grows around the picture and the text, both centred on it: a 70 by
        // 70 picture with a 100 by 20 text gives 100 by 70.
        HudRect rect{centre, glm::vec2(0.0f)};
        if (const auto* image = object->GetComponent<Image>();
            image && image->enabled && !Batcher::IsFloorFill(image->picture)) {
            const float side = kImageSize * object->transform.lossyScale().x * layout.scale();
            rect = Union(rect, HudRect{centre - glm::vec2(0.5f * side), glm::vec2(side)});
        }
        if (const auto* text = object->GetComponent<Text>(); text && !text->text.empty()) {
            const glm::vec2 extent = measure(*text, text->fontSize * layout.scale());
            rect = Union(rect, HudRect{centre - 0.5f * extent, extent});
        }
        const GameObject* group = object->transform.parent();
        // A label without a parent forms a block of its own.
        group = group ? group : object.get();
        auto block = std::find_if(blocks.begin(), blocks.end(),
                                  [group](const Block& b) { return b.group == group; });
        if (block == blocks.end()) {
            Block fresh;
            fresh.group = group;
            fresh.rect = rect;
            // Measured to the group rather than the label, so a block has one depth whichever
            // label comes first.
            fresh.depth = glm::length(group->transform.position() - eye);
            blocks.push_back(fresh);
            // push_back may reallocate the vector, so the iterator is taken afresh.
            block = blocks.end() - 1;
        }
        // Inside a block, a label is pushed off the ones before it.
        for (int pass = 0; pass < kPushPasses; ++pass) {
            // Only the new label moves. Clearing one neighbour can push it onto another, hence the
            // repeated passes, whose number is capped.
            for (const Label& before : block->labels) {
                if (Overlap(rect, before.rect)) {
                    rect = PushedOff(rect, before.rect);
                }
            }
        }
        block->labels.push_back(Label{object.get(), rect});
        block->rect = block->labels.size() == 1 ? rect : Union(block->rect, rect);
    }
    // Icons wait until all labels are in, because they sit on the finished rect. With a side of
    // 32, a block at x 100 to 180, y 200 to 230 gets its icon at x 124 to 156, y 168 to 200, and
    // then starts at y 168.
    for (Block& block : blocks) {
        block.icon = IconOf(*block.group);
        if (block.icon != Icon::none) {
            block.models = ModelsOf(*block.group);
            const float side = kIconSize * layout.scale();
            block.iconRect = HudRect{{block.rect.centre().x - 0.5f * side, block.rect.min.y - side},
                                     glm::vec2(side)};
            block.rect = Union(block.rect, block.iconRect);
        }
    }
    return blocks;
}

void WorldLabels::Layout(const Scene& scene, const HudLayout& layout,
                         const std::vector<HudRect>& hud, const Measure& measure,
                         float frameSeconds) {
    blocks_ = Collect(scene, layout, measure);
    // Placing nearest first gives nearer blocks the space; the stable sort keeps equal depths in
    // scene order.
    std::stable_sort(blocks_.begin(), blocks_.end(),
                     [](const Block& a, const Block& b) { return a.depth < b.depth; });
    const HudRect window = layout.ToWindow(layout.canvas());
    std::vector<HudRect> taken;
    for (Block& block : blocks_) {
        const bool onWindow = window.Contains(block.rect.centre());
        // Whole on the window.
        glm::vec2 inward{0.0f};
        if (onWindow) {
            // The smallest shift that brings the block inside: in a window 540 wide, a block from
            // 480 to 580 moves by -40. The inner max keeps the clamp's bounds in order for a block
            // larger than the window, which `free` then rejects.
            inward = glm::clamp(block.rect.min, window.min,
                                glm::max(window.min, window.max() - block.rect.size)) -
                     block.rect.min;
        }
        const auto free = [&](const HudRect& rect) {
            // The gap applies to controls and placed blocks only; the unpadded rect may touch the
            // window's edge.
            const HudRect padded = Grown(rect, kGap);
            const auto hits = [&padded](const HudRect& other) { return Overlap(padded, other); };
            return std::none_of(hud.begin(), hud.end(), hits) &&
                   std::none_of(taken.begin(), taken.end(), hits) && rect.min.x >= window.min.x &&
                   rect.min.y >= window.min.y && rect.max().x <= window.max().x &&
                   rect.max().y <= window.max().y;
        };
        // Where it stands, else the shortest move that clears the first HUD control it touches.
        std::vector<glm::vec2> moves{inward};
        const HudRect start = Moved(block.rect, inward);
        for (const HudRect& control : hud) {
            if (Overlap(Grown(start, kGap), control)) {
                // Twice the gap leaves a margin over the single gap `free` tests. With a control
                // at y 0 to 50 and a block at 40 to 60, the downward move is 58 - 40 = 18.
                const HudRect away = Grown(control, 2.0f * kGap);
                for (const glm::vec2 off : {glm::vec2{0.0f, away.min.y - start.max().y},
                                            glm::vec2{0.0f, away.max().y - start.min.y},
                                            glm::vec2{away.min.x - start.max().x, 0.0f},
                                            glm::vec2{away.max().x - start.min.x, 0.0f}}) {
                    moves.push_back(inward + off);
                }
                // Other controls are still checked by `free`. A block that touches only a nearer
                // block gets no alternative moves.
                break;
            }
        }
        // The first entry, the plain inward shift, stays in front as the preferred place.
        std::stable_sort(moves.begin() + 1, moves.end(), [&inward](glm::vec2 a, glm::vec2 b) {
            return glm::length(a - inward) < glm::length(b - inward);
        });
        // Half the width counts for wide, flat blocks: 100 by 20 allows 1.5 * 50 = 75 points, not
        // counting the inward shift.
        const float farthest = kMostMove * std::max(block.rect.size.y, 0.5f * block.rect.size.x);
        block.placed = false;
        for (const glm::vec2 move : moves) {
            if (onWindow && glm::length(move - inward) <= farthest &&
                free(Moved(block.rect, move))) {
                block.placed = true;
                block.rect = Moved(block.rect, move);
                block.iconRect = Moved(block.iconRect, move);
                for (Label& label : block.labels) {
                    label.rect = Moved(label.rect, move);
                }
                // Only placed blocks take up space, so a hidden one never displaces those behind
                // it.
                taken.push_back(block.rect);
                break;
            }
        }
    }
    // Fades: toward 1 while placed, toward 0 otherwise; a new block comes in from 0.
    std::unordered_map<const GameObject*, float> fades;
    // A 0.05 s frame gives a step of 0.25, so a full fade takes four frames.
    const float step = kFadeSeconds > 0.0f ? frameSeconds / kFadeSeconds : 1.0f;
    for (Block& block : blocks_) {
        const auto found = fades_.find(block.group);
        const float before = found == fades_.end() ? 0.0f : found->second;
        block.alpha = std::clamp(before + (block.placed ? step : -step), 0.0f, 1.0f);
        fades[block.group] = block.alpha;
    }
    // Replacing the map drops groups without a block this frame, so no entries pile up for objects
    // that are gone.
    fades_ = std::move(fades);
}

}  // namespace depot
