// Particle systems and line renderers as engine data, headless (no GL).
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;

// Runs particle systems and a line renderer through simulated frames and checks the state they
// report, with nothing drawn. A shared helper builds a configured system on an inactive entity and
// then activates it; the tests advance the clock by frames or seconds and read back flags, counts
// and single particles. Settings a test changes afterwards go in before the next frame, so that
// the first burst uses them. Time scale and the random state are global, and two of the tests set
// them.
class ParticleTest : public TestWorld {
protected:
    ParticleSystem* Effect(float duration, bool loop, bool playOnAwake = true) {
        Entity* e = Entity::Create("Effect");
        // Activation starts a play-on-awake system at once, so the entity stays inactive until the
        // settings are in.
        e->SetActive(false);
        auto* ps = e->AddComponent<ParticleSystem>();
        ps->SetDuration(duration);
        ps->SetLoop(loop);
        ps->SetPlayOnAwake(playOnAwake);
        ps->SetStartLifetime(0.5f);
        ps->SetEmissionCount(8);
        e->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, AOneShotPlaysForItsDurationThenUntilItsLastParticleDies) {
    ParticleSystem* ps = Effect(1.5f, false);
    EXPECT_TRUE(ps->isPlaying());  // play on awake
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    // Just over 1 s has passed: beyond the 0.5 s lifetime but short of the 1.5 s duration, so the
    // system still emits with no particle alive.
    Seconds(1.0f);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 0);  // the burst lived 0.5 s
    Seconds(0.55f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    // About 1.55 s have run, yet the clock reads 1.5: a one-shot's time is held at its duration.
    EXPECT_FLOAT_EQ(ps->time(), 1.5f);
}

TEST_F(ParticleTest, StopEndsPlayingAtOnceAndTheLivingParticlesFadeOut) {
    ParticleSystem* ps = Effect(2.0f, true);
    Frames(2);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 8);
    // Stopped is stricter than not playing: it becomes true only when the last particle has died.
    EXPECT_FALSE(ps->isStopped());
    Seconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    // Longer than the 2 s cycle, so a loop still running would have burst again by now.
    Seconds(3.0f);
    EXPECT_EQ(ps->particleCount(), 0);  // no new cycle after a stop
}

TEST_F(ParticleTest, ALoopBurstsAgainEveryCycleAndRateEmitsBetween) {
    ParticleSystem* ps = Effect(0.5f, true);
    // Outlasts the whole test, so no particle dies and the count equals the total emitted.
    ps->SetStartLifetime(10);
    ps->SetEmissionRate(10);
    // The extra 0.01 s carries the clock past the 2 s mark, so the fifth burst is counted.
    Seconds(2.01f);
    EXPECT_TRUE(ps->isPlaying());
    // Bursts at 0, 0.5, 1, 1.5, 2 s and ten per second for two seconds.
    EXPECT_NEAR(ps->particleCount(), 5 * 8 + 20, 1);
}

TEST_F(ParticleTest, DisablingClearsAndReEnablingPlaysAgainOnlyWithPlayOnAwake) {
    ParticleSystem* ps = Effect(1.0f, false);
    Frames(1);
    ps->GetEntity().SetActive(false);
    // No frame runs after the deactivation, so the clearing must happen within the call itself.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->GetEntity().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());

    ParticleSystem* idle = Effect(1.0f, false, false);
    Frames(2);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_EQ(idle->particleCount(), 0);
    idle->Play();
    Frames(1);
    EXPECT_EQ(idle->particleCount(), 8);
}

TEST_F(ParticleTest, ASystemPlayedAgainAfterFallingIdleDrawsRandomsInItsFirstPlace) {
    // First and second burst in one frame: the first enabled draws the first random numbers,
    // also when it finished a burst earlier (and left the walk) and is played after the other.
    ParticleSystem* first = Effect(0.2f, false, false);
    ParticleSystem* second = Effect(0.2f, false, false);
    auto burst = [&](bool firstPlaysFirst) {
        // The same seed before both bursts leaves the order of drawing as the only thing that can
        // change the velocities.
        Random::InitState(11);
        if (firstPlaysFirst) first->Play();
        second->Play();
        if (!firstPlaysFirst) first->Play();
        Frames(1);
        std::vector<Vector3> at;
        for (int i = 0; i < first->particleCount(); ++i) at.push_back(first->particle(i).velocity);
        return at;
    };
    const std::vector<Vector3> fresh = burst(true);
    // Outlasts the 0.2 s duration plus the 0.5 s lifetime, so both systems fall idle.
    Seconds(1.0f);
    ASSERT_TRUE(first->isStopped());
    ASSERT_TRUE(second->isStopped());
    Frames(2);
    // Here the second system is played first. If it also drew first, the first system would get
    // later random numbers and other velocities.
    EXPECT_EQ(burst(false), fresh);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesTheEffect) {
    ParticleSystem* ps = Effect(1.0f, false);
    Frames(1);
    Time::SetTimeScale(0);
    // At normal speed this would outlast both the 1 s duration and the 0.5 s lifetime.
    Seconds(5);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleTest, ParticlesMoveAtTheirStartSpeedAndFeelGravity) {
    ParticleSystem* ps = Effect(1.0f, false);
    ps->SetStartLifetime(5);
    ps->SetStartSpeed(3);
    ps->Play();
    Frames(1);
    Seconds(1.0f);
    // Directions differ between particles, so only the distance from the origin is checked: 3
    // units per second for about 1 s.
    for (int i = 0; i < ps->particleCount(); ++i) EXPECT_NEAR(ps->particle(i).position.Magnitude(), 3.0f, 0.1f);
    ps->SetGravityModifier(1);
    // Each particle starts with its own vertical speed, so the fall is measured against this
    // reading: 9.81 * 0.5, about 4.9 less after half a second.
    const float vy = ps->particle(0).velocity.y;
    Seconds(0.5f);
    EXPECT_NEAR(ps->particle(0).velocity.y, vy - 9.81f * 0.5f, 0.05f);
}

TEST_F(ParticleTest, EveryParticleStepsAsOneAloneWouldAndTheSurvivorsKeepTheirOrder) {
    // A model steps each particle by itself, the oldest first; the system must hold the same
    // particles, bit for bit, each frame. The rate makes particles come and go across the groups
    // the system keeps them in, and lifetimes changed between emissions make some die out of turn.
    ParticleSystem* ps = Effect(0.3f, true);
    ps->SetGravityModifier(0.7f);
    ps->SetShapeRadius(0.2f);
    ps->SetEmissionCount(5);
    ps->SetEmissionRate(40);
    const float lifetimes[] = {0.25f, 0.05f, 0.4f, 0.1f};
    std::vector<Particle> model;
    bool outOfTurn = false;
    for (int frame = 0; frame < 120; ++frame) {
        // The lifetime changes every 7 frames: frames 0 to 6 use 0.25 s and frames 7 to 13 use
        // 0.05 s, so later particles can die before older ones.
        ps->SetStartLifetime(lifetimes[frame / 7 % 4]);
        Frames(1);
        const float dt = Time::deltaTime();
        const size_t before = model.size();
        for (Particle& p : model) {
            p.age += dt;
            // Velocity changes before position, and the position uses the new velocity. The
            // comparison below is exact, so even a reordered expression could fail it through
            // rounding.
            p.velocity.y -= 9.81f * 0.7f * dt;
            p.position += p.velocity * dt;
        }
        // Looks for a particle that is due to die while the one just older lives on; this must run
        // before the dead are erased.
        for (size_t i = 1; i < model.size(); ++i)
            outOfTurn |= model[i].age >= model[i].lifetime && model[i - 1].age < model[i - 1].lifetime;
        std::erase_if(model, [](const Particle& p) { return p.age >= p.lifetime; });
        ASSERT_LE(model.size(), before);
        // Newborn particles may make the system's count larger, never smaller. This also keeps the
        // indices read below in range.
        ASSERT_GE(ps->particleCount(), static_cast<int>(model.size())) << "frame " << frame;
        for (size_t i = 0; i < model.size(); ++i) {
            const Particle p = ps->particle(static_cast<int>(i));
            ASSERT_EQ(p.position, model[i].position) << "frame " << frame << ", particle " << i;
            ASSERT_EQ(p.velocity, model[i].velocity) << "frame " << frame << ", particle " << i;
            ASSERT_EQ(p.age, model[i].age) << "frame " << frame << ", particle " << i;
            ASSERT_EQ(p.lifetime, model[i].lifetime) << "frame " << frame << ", particle " << i;
        }
        // The ones born this frame follow, not yet aged.
        for (int i = static_cast<int>(model.size()); i < ps->particleCount(); ++i) {
            // Newborns are copied from the system, so the model checks how particles step, die and
            // keep their order, not how they are spawned.
            model.push_back(ps->particle(i));
            EXPECT_EQ(model.back().age, 0.0f);
        }
    }
    // Guards the test itself: without a death out of turn, the order of survivors would not have
    // been put to the test.
    EXPECT_TRUE(outOfTurn);
    EXPECT_GT(model.size(), 4u);
}

TEST_F(ParticleTest, ACloneKeepsTheSettings) {
    ParticleSystem* ps = Effect(1.25f, true);
    ps->SetStartColor(Color::Red());
    Entity* copy = World().Instantiate(ps->GetEntity());
    auto* c = copy->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(c->duration(), 1.25f);
    EXPECT_TRUE(c->loop());
    EXPECT_EQ(c->startColor(), Color::Red());
    // The copy comes from an active, playing entity and plays without a frame having run.
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(ParticleTest, LineRendererPointsAndTheirBounds) {
    auto* line = Entity::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(2), (Vector3{1, 2, 3}));
    EXPECT_EQ(line->GetPosition(0), Vector3::Zero());
    // With three points the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(line->SetPosition(3, {}), ArgumentException);
    EXPECT_THROW(line->GetPosition(-1), ArgumentException);
    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    EXPECT_TRUE(line->useWorldSpace());
}

}  // namespace
}  // namespace Korvan::Testing
