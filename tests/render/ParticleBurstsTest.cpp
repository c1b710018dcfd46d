// Bursts start when an effect plays and only then, fly out and up, fall back and shrink away
// within their life.
#include "render/ParticleBursts.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/scene/ParticleEffect.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Follows a burst from an effect's play to its end, with the clock passed in as plain seconds so
// that no real time has to go by. Poll turns plays it has not yet seen into bursts and drops those
// past their life; AddTo draws what is left. ParticleAt needs no scene: it works out a particle
// from the burst, its index and the time alone.
class ParticleBurstsScene : public testing::SceneFixture {};

TEST_F(ParticleBurstsScene, aBurstStartsForEachPlayAndEndsAfterItsLife) {
    GameObject& zone = Object("Zone", {3, 0, 4});
    ParticleEffect& effect = zone.AddComponent<ParticleEffect>();
    ParticleBursts bursts;
    bursts.Poll(scene(), 0.0);
    EXPECT_TRUE(bursts.bursts().empty()) << "an effect that has not played shows nothing";

    effect.Play();
    bursts.Poll(scene(), 0.1);
    ASSERT_EQ(bursts.bursts().size(), 1u);
    EXPECT_NEAR(bursts.bursts()[0].origin.x, 3.0f, 1e-5f);
    EXPECT_NEAR(bursts.bursts()[0].origin.z, 4.0f, 1e-5f);
    bursts.Poll(scene(), 0.2);
    EXPECT_EQ(bursts.bursts().size(), 1u) << "no new play, the same burst";

    Batcher batcher;
    bursts.AddTo(batcher, 0.3);
    // At 0.3 the burst is 0.2 s old and still has all its particles, one box for each.
    EXPECT_EQ(batcher.opaque(Primitive::Box).size(),
              static_cast<std::size_t>(ParticleBursts::kParticles));

    // Life is counted from 0.1, the poll that noticed the play, so 0.01 s beyond it the burst must
    // be gone.
    bursts.Poll(scene(), 0.1 + ParticleBursts::kLife + 0.01);
    EXPECT_TRUE(bursts.bursts().empty());
}

TEST(ParticleBursts, particlesFlyOutAndUpThenFallAndShrink) {
    const ParticleBursts::Burst burst{{0, 1, 0}, {1, 1, 0, 1}, 2.0};
    // Outside the burst's life, here before its start at 2.0 and after its end, there is no
    // particle to return.
    EXPECT_FALSE(ParticleBursts::ParticleAt(burst, 0, 1.9));
    EXPECT_FALSE(ParticleBursts::ParticleAt(burst, 0, 2.0 + ParticleBursts::kLife + 0.01));
    // Column 3 of the model matrix is its translation. The result is dereferenced unchecked, so
    // the time must lie within the burst's life.
    auto place = [&](int index, double at) {
        return glm::vec3(ParticleBursts::ParticleAt(burst, index, at)->model[3]);
    };
    // The length of column 0 is the scale along x, whatever the rotation.
    auto size = [&](double at) {
        return glm::length(glm::vec3(ParticleBursts::ParticleAt(burst, 0, at)->model[0]));
    };
    for (int index = 0; index < ParticleBursts::kParticles; ++index) {
        const glm::vec3 early = place(index, 2.15);
        const glm::vec3 late = place(index, 2.0 + 0.9 * ParticleBursts::kLife);
        EXPECT_GT(early.y, burst.origin.y) << "up first";
        EXPECT_LT(late.y, early.y) << "then down";
        // The burst starts at x = z = 0, so this length is already the distance flown outwards.
        const float outEarly = glm::length(glm::vec2(early.x, early.z));
        const float outLate = glm::length(glm::vec2(late.x, late.z));
        EXPECT_GT(outLate, outEarly) << "and ever further out";
    }
    EXPECT_LT(size(2.0 + 0.9 * ParticleBursts::kLife), 0.5f * size(2.05));
    // The particles spread all round: two opposite ones fly apart.
    const glm::vec3 a = place(0, 2.3);
    // Half the particle count further on is the opposite side of the circle, hence x of the other
    // sign.
    const glm::vec3 b = place(ParticleBursts::kParticles / 2, 2.3);
    EXPECT_LT(a.x * b.x, 0.0f);
}

}  // namespace
}  // namespace depot
