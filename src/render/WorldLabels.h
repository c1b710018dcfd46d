// WorldLabels: where the texts and pictures on world objects (prices, signs, a car's counter)
// are drawn this frame. The labels of one object's children move and fade together as a block;
// inside a block they are pushed apart where they would touch. Blocks are placed nearest first:
// kept whole on the window, never under a HUD control (moved clear of it when a short move
// does, hidden otherwise), never over a nearer block (the farther one fades out). Fades take
// kFadeSeconds; what is kept from frame to frame is only each block's fade. A zone's block, and a
// station's, carries an icon of what it opens or sells above its labels, drawn from the models
// it names: a machine zone's machine with its kind's package, a port's car, a station's worker or
// courier (read from the fields of the zone's or station's component).
// Depends on: glm, render/HudLayout, platform/scene (Camera, GameObject, Fields),
// platform/loader/FieldList, platform/ui.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "render/HudLayout.h"

namespace depot {

class GameObject;
class Scene;
class Text;

class WorldLabels {
  public:
    static constexpr float kImageSize = 140.0f;  // reference pixels of a picture at scale 1
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kGap = 4.0f;       // window points kept between things
    static constexpr float kMostMove = 1.5f;  // of a block's height, the farthest it is moved

    // The size of a text at `points` window points, in window points.
    using Measure = std::function<glm::vec2(const Text& text, float points)>;

    static constexpr float kIconSize = 64.0f;  // reference pixels of a zone's icon

    // What a zone opens or a station sells, found by the component types of the block's group.
    enum class Icon { none, machine, port, worker, room };
    static Icon IconOf(const GameObject& group);
    // The models an icon of the group shows, bottom first; empty when it has none to show.
    static std::vector<const GameObject*> ModelsOf(const GameObject& group);

    struct Label {
        const GameObject* object = nullptr;  // carries the Text and/or the Image
        HudRect rect;                        // window points
    };
    struct Block {
        const GameObject* group = nullptr;  // the labels' common parent
        std::vector<Label> labels;
        HudRect rect;         // around its labels and its icon
        float depth = 0.0f;   // metres from the camera
        bool placed = false;  // drawn where it is; false: fading out or gone
        float alpha = 0.0f;   // drawn this much
        Icon icon = Icon::none;
        HudRect iconRect;                       // above the labels, when it has an icon
        std::vector<const GameObject*> models;  // what the icon shows, bottom first
    };

    // The rects of the shown screen controls (the HUD), in window points.
    static std::vector<HudRect> HudRects(const Scene& scene, const HudLayout& layout);
    // True for a world object whose text or picture is a label (not a floor fill or the arrow).
    static bool IsLabel(const GameObject& object);

    // Lays the scene's world labels out for a frame of `frameSeconds`.
    void Layout(const Scene& scene, const HudLayout& layout, const std::vector<HudRect>& hud,
                const Measure& measure, float frameSeconds);
    const std::vector<Block>& blocks() const { return blocks_; }

  private:
    std::vector<Block> Collect(const Scene& scene, const HudLayout& layout,
                               const Measure& measure) const;

    std::vector<Block> blocks_;
    std::unordered_map<const GameObject*, float> fades_;  // by block group
};

}  // namespace depot
