// Component look-ups by type: exact types, base classes, interfaces, across entities and worlds.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// These small types span the cases of a look-up: a chain of bases (Shape, Round, Ball), a final
// class that shares only the root of that chain (Square), and a component outside it (Unrelated).
// None of them overrides a hook, so only their types matter to the tests.
struct Shape : Component {};
struct Round : Shape {};
struct Square final : Shape {};
// Not a Component, yet polymorphic through its virtual destructor, so it can stand for an
// interface that a component implements. The field gives the tests a value to read through a
// Painted pointer.
struct Painted {
    virtual ~Painted() = default;
    int colour = 7;
};
// With two bases, the Painted part lies at another address than the Round part. A look-up for
// Painted must therefore convert the pointer; handing back the component's own address under
// another type would read the wrong bytes.
struct Ball : Round, Painted {};
struct Unrelated : Component {};
}  // namespace

using ComponentLookupTest = TestWorld;

// The three shapes are added as square, ball, round, and every expected answer follows from that
// order: the first component that is, or derives from, the asked type wins.
TEST_F(ComponentLookupTest, BaseTypesFindDerivedComponentsAndOthersDoNot) {
    Entity* e = Entity::Create("e");
    auto* square = e->AddComponent<Square>();
    auto* ball = e->AddComponent<Ball>();
    auto* round = e->AddComponent<Round>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(e->GetComponent<Shape>(), square);
        // The ball wins although a component of exactly type Round exists, because it was added
        // earlier. An exact match has no precedence over a derived one.
        EXPECT_EQ(e->GetComponent<Round>(), ball);
        EXPECT_EQ(e->GetComponent<Ball>(), ball);
        EXPECT_EQ(e->GetComponent<Square>(), square);
        EXPECT_EQ(e->GetComponent<Unrelated>(), nullptr);
        // The transform counts as a component and comes ahead of those added later, so asking for
        // the common base finds it and not the square.
        EXPECT_EQ(e->GetComponent<Component>(), &e->GetTransform());
        EXPECT_EQ(e->GetComponent<Transform>(), &e->GetTransform());
        // Comparing whole vectors checks the order as well as the content. The square is missing
        // from the Round list below because it shares only Shape with the other two.
        EXPECT_EQ(e->GetComponents<Shape>(), (std::vector<Shape*>{square, ball, round}));
        EXPECT_EQ(e->GetComponents<Round>(), (std::vector<Round*>{ball, round}));
        // Not a component type: the pointer is adjusted to the interface inside the ball.
        Painted* painted = e->GetComponent<Painted>();
        // An ASSERT rather than an EXPECT, since the next line dereferences the pointer. The
        // static_cast lets the language itself compute the expected address within the ball.
        ASSERT_EQ(painted, static_cast<Painted*>(ball));
        EXPECT_EQ(painted->colour, 7);
    }
    const Entity& view = *e;
    // Holding the ball as a plain Component hides its static type, so As has to decide from the
    // object itself. It gives the ball as a Round, null as a Square, and null for a null input.
    const Component* asComponent = ball;
    EXPECT_EQ(view.As<Round>(asComponent), ball);
    EXPECT_EQ(view.As<Square>(asComponent), nullptr);
    EXPECT_EQ(view.As<Round>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentLookupTest, DestroyedAndClonedComponentsAnswerByTheirOwnType) {
    Entity* e = Entity::Create("e");
    auto* first = e->AddComponent<Round>();
    auto* ball = e->AddComponent<Ball>();
    // Destroy only marks the component here; it is freed in the Frames call below. The look-up in
    // between has to pass over the marked Round, which still stands ahead of the ball.
    world->Destroy(first);
    EXPECT_EQ(e->GetComponent<Round>(), ball);  // pending destruction is skipped at once
    Frames();
    // Cloned after the frame, when only the ball is left of the two added components. The copy
    // must answer by the type of its own ball, both for Ball and for its base Round.
    Entity* copy = Instantiate(*e);
    EXPECT_NE(copy->GetComponent<Ball>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Round>(), copy->GetComponent<Ball>());
    EXPECT_EQ(copy->GetComponent<Square>(), nullptr);
}

// The scene has two roots: a with a Square and a child holding a Ball, and b with an Unrelated and
// a Round. That makes three Shapes and two Rounds, one of them found only by going down into the
// child.
TEST_F(ComponentLookupTest, FindObjectsOfTypeWalksEveryRootAndChildByBaseType) {
    Entity* a = Entity::Create("a");
    a->AddComponent<Square>();
    Entity* child = Entity::Create("child", &a->GetTransform());
    child->AddComponent<Ball>();
    Entity* b = Entity::Create("b");
    b->AddComponent<Unrelated>();
    b->AddComponent<Round>();
    EXPECT_EQ(world->FindObjectsOfType<Shape>().size(), 3u);
    EXPECT_EQ(world->FindObjectsOfType<Round>().size(), 2u);
    // The entity a has a Square but no Round of its own, so the one result comes from the child.
    EXPECT_EQ(a->GetComponentsInChildren<Round>(), (std::vector<Round*>{child->GetComponent<Ball>()}));
    // Switching off the child hides its Ball from the default search, which leaves only the Round
    // on b. Passing true brings the count back to two.
    child->SetActive(false);
    EXPECT_EQ(world->FindObjectsOfType<Round>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<Round>(true).size(), 2u);
}

// Each step changes which Round is first, so an answer remembered from an earlier step would be
// wrong. The first match goes a, a again, b, c, none, then d.
TEST_F(ComponentLookupTest, TheFirstLiveMatchIsFoundWhileComponentsComeAndGo) {
    Entity* e = Entity::Create("e");
    auto* a = e->AddComponent<Round>();
    auto* b = e->AddComponent<Ball>();
    EXPECT_EQ(e->GetComponent<Round>(), a);
    auto* c = e->AddComponent<Round>();  // joins behind: the first match stays the first
    EXPECT_EQ(e->GetComponent<Round>(), a);
    // Removed at once, without a frame in between, so the next look-up must already give b. The
    // ball answers for both Round and its own type.
    world->DestroyImmediate(a);
    EXPECT_EQ(e->GetComponent<Round>(), b);
    EXPECT_EQ(e->GetComponent<Ball>(), b);
    // Only pending this time, yet skipped just the same. Round moves on to c, while Ball has no
    // match left because c is a plain Round.
    world->Destroy(b);
    EXPECT_EQ(e->GetComponent<Round>(), c);
    EXPECT_EQ(e->GetComponent<Ball>(), nullptr);
    Frames();
    world->DestroyImmediate(c);
    EXPECT_EQ(e->GetComponent<Round>(), nullptr);
    // The look-up just before found nothing. A remembered "none" must give way as soon as a
    // matching component is added.
    auto* d = e->AddComponent<Round>();
    EXPECT_EQ(e->GetComponent<Round>(), d);
}

TEST(ComponentLookupWorldsTest, EachWorldLearnsTheSameAnswers) {
    // Each pass builds its own world and drops it at the end of the pass, so the second must work
    // out its answers without leaning on anything that belonged to the first. This is a plain TEST
    // because the fixture would bring a world of its own.
    for (int i = 0; i < 2; ++i) {
        World world;
        Entity* e = world.CreateEntity("e");
        auto* ball = e->AddComponent<Ball>();
        EXPECT_EQ(e->GetComponent<Shape>(), ball);
        EXPECT_EQ(e->GetComponent<Square>(), nullptr);
    }
}

// The kept answer of ObjectsOfType must equal a fresh search after every kind of change that
// can alter what a search finds, for the active-only and the with-inactive search alike.
TEST_F(ComponentLookupTest, KeptObjectsOfTypeEqualAFreshSearchAfterEveryStructureChange) {
    // The starting scene is a root a with a Round, and a root b whose children are child, with a
    // Ball, and other, with a Round.
    Entity* a = Entity::Create("a");
    a->AddComponent<Round>();
    Entity* b = Entity::Create("b");
    Entity* child = Entity::Create("child", &b->GetTransform());
    child->AddComponent<Ball>();
    Entity* other = Entity::Create("other", &b->GetTransform());
    other->AddComponent<Round>();
    // Filled in by the first change and destroyed by a later one. The lambdas capture it by
    // reference so that they see the value it has when they run.
    Round* late = nullptr;
    // The changes add up: each runs on the scene the one before it left, so their order matters.
    // Moving a under child, for instance, tests an inactive parent only because child was switched
    // off in the step before.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a component added", [&] { late = a->AddComponent<Round>(); }},
        {"an entity made with one", [&] { Entity::Create("made", &a->GetTransform())->AddComponent<Ball>(); }},
        {"children reordered", [&] { other->GetTransform().SetSiblingIndex(0); }},
        {"an entity switched off", [&] { child->SetActive(false); }},
        {"re-parented under an inactive one", [&] { a->GetTransform().SetParent(&child->GetTransform()); }},
        {"switched on again", [&] { child->SetActive(true); }},
        {"made a root again", [&] { a->GetTransform().SetParent(nullptr); }},
        {"a component destroyed (pending)", [&] { world->Destroy(late); }},
        {"the frame's destruction done", [&] { Frames(); }},
        {"an entity destroyed", [&] { world->Destroy(other); }},
        {"a clone made", [&] { Instantiate(*b); }},
    };
    for (const auto& [what, change] : changes) {
        // Asked before the change, so that a stale answer would be there to be returned.
        (void)world->ObjectsOfType<Round>();
        (void)world->ObjectsOfType<Round>(true);
        change();
        SCOPED_TRACE(what);
        // Vector equality compares the order too, which is what makes the reordering step count:
        // it changes no member of the result, only their places.
        EXPECT_EQ(world->ObjectsOfType<Round>(), world->FindObjectsOfType<Round>());
        EXPECT_EQ(world->ObjectsOfType<Round>(true), world->FindObjectsOfType<Round>(true));
        // Ball is not asked for at the top of the loop, but from the second change on this line's
        // answer from the previous pass is the one that could have gone stale.
        EXPECT_EQ(world->ObjectsOfType<Ball>(true), world->FindObjectsOfType<Ball>(true));
    }
}

// Camera::main answers from the world's attached cameras when one qualifies; whatever the
// cameras do, it must name the camera a search of the scene finds first.
TEST_F(ComponentLookupTest, TheMainCameraIsTheFirstTaggedEnabledCameraASceneSearchFinds) {
    // The yardstick: a plain walk of the active scene that takes the first camera both enabled and
    // tagged, or null. It is worked out afresh after each change and keeps nothing.
    auto searched = [&]() -> Camera* {
        for (Camera* c : world->FindObjectsOfType<Camera>())
            if (c->Enabled() && c->GetEntity().Tag() == Camera::c_MainCameraTag) return c;
        return nullptr;
    };
    // The tag is set before the camera is added, so the camera joins an entity that already
    // qualifies. The steps that retag an entity, and the template step, cover the other order.
    auto tagged = [](const char* name, Transform* parent = nullptr) {
        Entity* e = Entity::Create(name, parent);
        e->SetTag(Camera::c_MainCameraTag);
        return e->AddComponent<Camera>();
    };
    Camera* first = nullptr;
    Camera* second = nullptr;
    // Made before the entity of the first camera, so that a camera put under it later is still met
    // earlier in a scene search. Age and scene order then disagree, and scene order must win.
    Entity* holder = Entity::Create("holder");
    // The steps build on one another, and first and second are set by the third and fourth. Up to
    // the retagging of the second, the expected answers run: none, none, first, second, second,
    // none, first, second, first, second. Once the holder is destroyed no step may use second
    // again.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"no camera", [] {}},
        {"an untagged camera", [&] { Entity::Create("plain")->AddComponent<Camera>(); }},
        {"a tagged one", [&] { first = tagged("first"); }},
        {"a second, found first in the scene", [&] { second = tagged("second", &holder->GetTransform()); }},
        {"the first switched off", [&] { first->GetEntity().SetActive(false); }},
        {"the second disabled", [&] { second->SetEnabled(false); }},
        {"the first back on", [&] { first->GetEntity().SetActive(true); }},
        {"the second re-enabled", [&] { second->SetEnabled(true); }},
        {"the second untagged", [&] { second->GetEntity().SetTag("Untagged"); }},
        {"the second tagged again", [&] { second->GetEntity().SetTag(Camera::c_MainCameraTag); }},
        {"the second's holder destroyed (pending)", [&] { world->Destroy(holder); }},
        {"the destruction done", [&] { Frames(); }},
        {"a tagged camera in a template", [&] { world->CreateTemplate("template")->AddComponent<Camera>()->GetEntity().SetTag(Camera::c_MainCameraTag); }},
        {"the first destroyed (pending)", [&] { world->Destroy(&first->GetEntity()); }},
        {"and gone", [&] { Frames(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        SCOPED_TRACE(what);
        // Both sides may be null, so the steps without a qualifying camera are checked as strictly
        // as the others.
        EXPECT_EQ(Camera::main(), searched());
    }
}
