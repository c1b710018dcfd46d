// Tests of ComponentTypes: every built-in type is registered under its own name.
#include "platform/loader/ComponentTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace depot {
namespace {

// Fills an empty registry with the platform's types, then creates each registered type by name and
// asks the new component for its own. The list is only a lower bound, so further types may be
// added without changing it, and the loop covers those too. An unknown name gives null.
TEST(ComponentTypes, registersEveryBuiltInUnderItsTypeName) {
    ComponentTypes types;
    RegisterPlatformTypes(types);
    EXPECT_THAT(types.Names(),
                ::testing::IsSupersetOf({"Collider", "RigidBody", "Text", "Image", "Slider",
                                         "Button", "Outline", "UiRect", "Animator", "AudioSource",
                                         "ParticleEffect", "MeshRenderer", "Camera", "Joystick",
                                         "NavSurface", "NavigationSystem", "NavAgent"}));
    for (const std::string& name : types.Names()) {
        std::unique_ptr<Component> made = types.Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->TypeName(), name);
    }
    EXPECT_EQ(types.Create("Nope"), nullptr);
}

}  // namespace
}  // namespace depot
