// Ending a particle effect after the duration of its first system.
#include <gtest/gtest.h>

#include "essential/utility/ParticleSystemDestruct.h"
#include "platform/engine/Entity.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan;
using Engine::Entity;
using Engine::ParticleSystem;
using Engine::Ref;
using Essential::ParticleSystemDestruct;

namespace {

class ParticleSystemDestructTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Services::AnalyticsService::Reset();
        // The list of events starts empty and in memory, so TearDown sees just what this test
        // caused.
        Services::AnalyticsService::OpenInMemory();
    }
    void TearDown() override {
        // Read before the base tears down. Errors from component handlers arrive as analytics
        // events, so this one check covers every test of the fixture.
        EXPECT_TRUE(Services::AnalyticsService::Events().empty()) << "no handler reported an error";
        TestWorld::TearDown();
    }

    // An effect of 1.5 s with a longer child system and an inactive one that is not collected.
    ParticleSystemDestruct* MakeEffect(bool onlyDeactivate = true) {
        effect = Entity::Create("Effect");
        effect->AddComponent<ParticleSystem>()->SetDuration(1.5f);
        Entity* spark = Entity::Create("Spark", &effect->GetTransform());
        // Twice the first duration, so a countdown based on the longest system would show as 3 s
        // instead of 1.5 s.
        spark->AddComponent<ParticleSystem>()->SetDuration(3.0f);
        Entity* hidden = Entity::Create("Hidden", &effect->GetTransform());
        hidden->SetActive(false);
        hidden->AddComponent<ParticleSystem>();
        // Added last because it gathers the particle systems as it wakes, inside AddComponent; a
        // system added after it would be missed.
        auto* destruct = effect->AddComponent<ParticleSystemDestruct>();
        destruct->OnlyDeactivate = onlyDeactivate;
        destruct->Disabled.Add(Engine::Callback<>::FromFunction([this] { ++disabled; }));
        return destruct;
    }

    // Owned by the world, and dangling once the object is destroyed; the test that expects this
    // holds a Ref.
    Entity* effect = nullptr;
    int disabled = 0;
};

TEST_F(ParticleSystemDestructTest, CollectsTheSystemsOfItsObjectAndActiveDescendantsWhenItWakes) {
    ParticleSystemDestruct* d = MakeEffect();
    // The object's own system comes first and the child's second; Hidden is left out. ASSERT
    // guards the indexing below.
    ASSERT_EQ(d->Particles().size(), 2u);
    EXPECT_EQ(d->Particles()[0].Get(), effect->GetComponent<ParticleSystem>());
    EXPECT_EQ(&d->Particles()[1]->GetEntity().GetTransform(), effect->GetTransform().Children()[0]);
    EXPECT_FLOAT_EQ(d->Interval(), 1.5f) << "the first system's duration";

    // A clone of the live effect collects its own systems, not the original's as well.
    Entity* copy = World().Instantiate(*effect);
    auto* cd = copy->GetComponent<ParticleSystemDestruct>();
    // Two and not four: the clone starts its list afresh instead of adding to a copied one.
    ASSERT_EQ(cd->Particles().size(), 2u);
    for (const auto& p : cd->Particles()) EXPECT_EQ(p->GetEntity().GetComponentInParent<ParticleSystemDestruct>(), cd);
}

TEST_F(ParticleSystemDestructTest, DeactivatesItsObjectAfterTheFirstDurationAndRaisesDisabled) {
    ParticleSystemDestruct* d = MakeEffect();
    EXPECT_TRUE(d->IsInvoking(ParticleSystemDestruct::c_InvokeName));
    // 1.45 s and then 1.55 s enclose the 1.5 s end of the countdown, with room for frame steps.
    Seconds(1.45f);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(disabled, 0);
    Seconds(0.1f);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(disabled, 1);
    for (const auto& p : d->Particles()) EXPECT_FALSE(p->isPlaying());
    Seconds(3.0f);
    EXPECT_EQ(disabled, 1);
}

TEST_F(ParticleSystemDestructTest, EveryEnablingStartsANewCountdown) {
    ParticleSystemDestruct* d = MakeEffect();
    Seconds(1.6f);
    ASSERT_EQ(disabled, 1);

    effect->SetActive(true);  // reused
    EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying());
    Seconds(1.0f);
    effect->SetActive(false);  // deactivated from outside midway
    effect->SetActive(true);
    // This ends 2.0 s after the reuse but 1.0 s after the latest enabling. The first countdown
    // would have fired at 1.5 s, so an active object here proves that it was cancelled.
    Seconds(1.0f);
    EXPECT_TRUE(effect->ActiveSelf()) << "the earlier countdown is gone";
    Seconds(0.6f);
    EXPECT_FALSE(effect->ActiveSelf());
    // Switching the object off from outside raised nothing, or the count would be 3.
    EXPECT_EQ(disabled, 2);

    // Only the component switched off and on again: still one countdown, from the new enabling.
    effect->SetActive(true);
    Seconds(1.0f);
    d->SetEnabled(false);
    d->SetEnabled(true);
    Seconds(1.0f);
    EXPECT_TRUE(effect->ActiveSelf());
    Seconds(0.6f);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(disabled, 3);
}

TEST_F(ParticleSystemDestructTest, WithoutOnlyDeactivateTheObjectIsDestroyedWithoutDisabled) {
    MakeEffect(false);
    Ref<Entity> ref(effect);
    Seconds(1.45f);
    EXPECT_TRUE(ref);
    Seconds(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(disabled, 0);
}

TEST_F(ParticleSystemDestructTest, CancelDestructDeactivatesAtOnceAndNeverRaisesDisabled) {
    ParticleSystemDestruct* d = MakeEffect();
    Seconds(0.5f);
    d->CancelDestruct();
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_FALSE(d->IsInvoking(ParticleSystemDestruct::c_InvokeName));
    // Ends 2.5 s after the start, well past 1.5 s, so an invocation left over would have fired.
    Seconds(2.0f);
    EXPECT_EQ(disabled, 0);
}

TEST_F(ParticleSystemDestructTest, AnObjectWithoutParticleSystemsIsLeftAlone) {
    Entity* e = Entity::Create("Empty");
    auto* d = e->AddComponent<ParticleSystemDestruct>();
    // With no first system there is no duration to wait for, so no countdown starts.
    EXPECT_FALSE(d->IsInvoking(ParticleSystemDestruct::c_InvokeName));
    Seconds(2.0f);
    EXPECT_TRUE(e->ActiveSelf());
}

}  // namespace
