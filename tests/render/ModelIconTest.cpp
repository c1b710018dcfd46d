// A model's icon: its parts seen from the front and above, only the faces turned to the view,
// fitted into the rect, shaded no brighter than their colour, back to front; a second model
// sits on top of the first; packages the model holds stay out of it.
#include "render/ModelIcon.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "platform/scene/MeshRenderer.h"
#include "support/LevelOneFixture.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Turns models made of coloured primitives into flat faces for a small icon and inspects those
// faces. The scene tests build tiny models with one colour for each part, so faces can be traced
// back to their part by colour even after shading. Positions are then compared in window units,
// where a smaller y is higher up. The last test does the same with real level objects, where only
// the number of faces is compared.
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.55f, 0.1f, 1.0f};

class ModelIconScene : public testing::SceneFixture {
  protected:
    GameObject& Part(const std::string& name, Primitive primitive, glm::vec3 at, glm::vec3 size,
                     glm::vec4 color, GameObject* parent = nullptr) {
        auto& mesh = ObjectWith<MeshRenderer>(name, at, parent);
        mesh.primitive = primitive;
        mesh.size = size;
        mesh.color = color;
        return mesh.gameObject();
    }
    // Dividing a colour by its largest component removes the shading, provided that scaled all
    // components alike. Red at half brightness, (0.45, 0.05, 0.05), becomes (1, 0.11, 0.11), just
    // as full red does. The second condition rejects a face brighter than the part's own colour.
    // Opacity is not compared.
    static std::vector<ModelIcon::Face> Coloured(const std::vector<ModelIcon::Face>& faces,
                                                 glm::vec4 color) {
        std::vector<ModelIcon::Face> found;
        // A shade of `color`: the same hue, no brighter.
        const auto hue = [](glm::vec4 c) {
            // The tiny lower bound keeps black from being divided by zero.
            return glm::vec3(c) / std::max({c.x, c.y, c.z, 1e-6f});
        };
        for (const ModelIcon::Face& face : faces) {
            if (glm::length(hue(face.color) - hue(color)) < 1e-3f &&
                std::max({face.color.x, face.color.y, face.color.z}) <=
                    std::max({color.x, color.y, color.z}) + 1e-5f) {
                found.push_back(face);
            }
        }
        return found;
    }
    // Gives -1e9 for an empty list, so a caller has to make sure there are faces before it trusts
    // a comparison.
    static float Lowest(const std::vector<ModelIcon::Face>& faces) {  // window y grows down
        float y = -1e9f;
        for (const auto& face : faces) {
            for (const glm::vec2 p : face.points) {
                y = std::max(y, p.y);
            }
        }
        return y;
    }
    static float Highest(const std::vector<ModelIcon::Face>& faces) {
        float y = 1e9f;
        for (const auto& face : faces) {
            for (const glm::vec2 p : face.points) {
                y = std::min(y, p.y);
            }
        }
        return y;
    }
    const HudRect rect_{{100.0f, 200.0f}, {64.0f, 64.0f}};
};

TEST_F(ModelIconScene, showsTheFacesTurnedToTheViewFittedIntoTheRectBackToFront) {
    GameObject& crate = Part("Crate", Primitive::Box, {5, 0, 5}, {1, 1, 1}, kRed);
    Part("Orange", Primitive::Sphere, {5, 0.8f, 5}, {0.5f, 0.5f, 0.5f}, kOrange, &crate);
    const GameObject* models[] = {&crate};
    const std::vector<ModelIcon::Face> faces = ModelIcon::Of(models, rect_);

    const auto box = Coloured(faces, kRed);
    EXPECT_EQ(box.size(), 3u) << "the front, the top and one side of a box";
    EXPECT_FALSE(Coloured(faces, kOrange).empty());
    EXPECT_LT(Highest(Coloured(faces, kOrange)), Highest(box)) << "the orange sits on the crate";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (const glm::vec2 p : faces[i].points) {
            EXPECT_TRUE(rect_.Contains(p));
        }
        // Larger depth is farther away. Drawing in this order lets near faces cover far ones
        // without a depth buffer; equal depths may come in either order.
        if (i > 0) {
            EXPECT_GE(faces[i - 1].depth, faces[i].depth) << "back to front";
        }
    }
}

TEST_F(ModelIconScene, aSecondModelStandsOnTheFirstAndHeldPackagesStayOut) {
    GameObject& machine = Part("Machine", Primitive::Box, {0, 1, 0}, {2, 2, 2}, kRed);
    GameObject& held = Part("Held", Primitive::Box, {0, 3, 0}, {1, 1, 1}, {0, 0, 1, 1}, &machine);
    // This tag keeps a child out of the icon. The rule covers what hangs below a model, not the
    // model passed in, which is why the tagged package below still shows.
    held.tag = "Orange Ready Package";
    // The package stands 30 units away in x and z, so using world positions would not put it on
    // top of the machine.
    GameObject& package = Part("Package", Primitive::Box, {30, 0, 30}, {1, 0.5f, 1}, kOrange);
    package.tag = "New Orange Package";
    const GameObject* models[] = {&machine, &package};
    const std::vector<ModelIcon::Face> faces = ModelIcon::Of(models, rect_);

    EXPECT_TRUE(Coloured(faces, {0, 0, 1, 1}).empty()) << "what the machine holds";
    ASSERT_FALSE(Coloured(faces, kOrange).empty()) << "the model's own tag does not matter";
    // Lowest returns the largest y, so the package's bottom must be at least 10 units higher than
    // the machine's in a rect 64 high.
    EXPECT_LE(Lowest(Coloured(faces, kOrange)), Lowest(Coloured(faces, kRed)) - 10.0f)
        << "the package is drawn above the machine, wherever it stands in the world";
}

class LevelModelIcons : public testing::LevelOneFixture {};

TEST_F(LevelModelIcons, aMachineOfItsKindShowsItsPackageOnTop) {
    // Stops here if the level fails to open, before any object is looked up in it.
    ASSERT_NO_FATAL_FAILURE(Open());
    const GameObject* models[] = {&Find("Egg Line/Machine"), &Find("templates/Egg Package")};
    const HudRect rect{{0.0f, 0.0f}, {64.0f, 64.0f}};
    const auto both = ModelIcon::Of(models, rect);
    // The span covers only the first entry, so this is the same machine without its package, and
    // the extra faces can only be the package's.
    const auto machine = ModelIcon::Of(std::span(models, 1), rect);
    EXPECT_GT(both.size(), machine.size() + 3) << "the egg tray's faces";
}

}  // namespace
}  // namespace depot
