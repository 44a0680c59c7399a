// Instantiate: deep copies with field values, Refs remapped inside the copied tree.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace Korvan::Engine;
using Korvan::Testing::TestWorld;

namespace {
// Checks what Instantiate makes of a template tree, with Part as the probe: its fields cover a
// plain value, single and listed Refs and an event, and its counter shows how often Awake ran.
// Each test builds a template, copies it through the world, then reads the copy back through its
// own hierarchy.
class Part : public Behaviour {
public:
    int value = 0;
    Ref<Part> sibling;            // points inside the tree
    Ref<Entity> outside;          // points outside the tree
    std::vector<Ref<Transform>> children;
    Event<> Changed;
    int awakened = 0;
    void Awake() override { ++awakened; }
};
}  // namespace

using CloneTest = TestWorld;

TEST_F(CloneTest, CopiesFieldsAndRemapsRefsInsideTheTree) {
    Entity* outside = Entity::Create("outside");
    Entity* root = World().CreateTemplate("Root");
    Entity* child = Entity::Create("Child", &root->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    auto* rp = root->AddComponent<Part>();
    auto* cp = child->AddComponent<Part>();
    rp->value = 7;
    rp->sibling = cp;
    rp->outside = outside;
    rp->children = {&child->GetTransform()};
    // Without a subscriber on the original, the HasSubscribers check on the copy would pass even
    // if events were copied.
    rp->Changed.Add(Callback<>::FromFunction([] {}));
    // Components in a template stay asleep. The count must be 0 here, or a copied count could blur
    // the later check for exactly 1.
    EXPECT_EQ(rp->awakened, 0);

    Entity* copy = World().Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Root(Clone)");
    auto* copyPart = copy->GetComponent<Part>();
    auto* copyChildPart = copy->GetTransform().GetChild(0)->GetEntity().GetComponent<Part>();
    EXPECT_EQ(copy->GetTransform().GetChild(0)->GetEntity().Name(), "Child");
    EXPECT_EQ(copyPart->value, 7);
    EXPECT_EQ(copyPart->sibling.Get(), copyChildPart) << "a Ref inside the tree points at the copy";
    EXPECT_EQ(copyPart->outside.Get(), outside) << "a Ref outside the tree stays";
    EXPECT_EQ(copyPart->children[0].Get(), copy->GetTransform().GetChild(0));
    EXPECT_FALSE(copyPart->Changed.HasSubscribers()) << "events are not copied";
    EXPECT_EQ(copyPart->awakened, 1) << "the clone wakes";
    EXPECT_EQ(copy->GetTransform().GetChild(0)->LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(copy->ActiveInHierarchy());
}

TEST_F(CloneTest, PlacesTheCopyAtAPoseOrUnderAParent) {
    Entity* tpl = World().CreateTemplate("T");
    tpl->GetTransform().SetLocalPosition({5, 0, 0});
    Entity* parent = Entity::Create("parent");
    parent->GetTransform().SetPosition({0, 10, 0});
    // With no pose given, the local position is kept under the new parent: (5, 0, 0) below (0, 10,
    // 0) gives (5, 10, 0).
    Entity* underParent = World().Instantiate(*tpl, &parent->GetTransform());
    EXPECT_EQ(underParent->GetTransform().Position(), (Vector3{5, 10, 0}));
    // A given pose replaces the template's own position; adding them would give (6, 1, 1).
    Entity* placed = World().Instantiate(*tpl, {1, 1, 1}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(placed->GetTransform().Position(), (Vector3{1, 1, 1}));
    EXPECT_NEAR(placed->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(CloneTest, AnInactiveChildStaysInactiveAndAsleep) {
    Entity* tpl = World().CreateTemplate("T");
    Entity* child = Entity::Create("effect", &tpl->GetTransform());
    child->AddComponent<Part>();
    // Only the child is switched off, so its copy sleeps because of its own flag, under an active
    // root.
    child->SetActive(false);
    Entity* copy = World().Instantiate(*tpl);
    Entity& copyChild = copy->GetTransform().GetChild(0)->GetEntity();
    EXPECT_FALSE(copyChild.ActiveSelf());
    EXPECT_EQ(copyChild.GetComponent<Part>()->awakened, 0);
    // The first activation runs the Awake that instantiation held back.
    copyChild.SetActive(true);
    EXPECT_EQ(copyChild.GetComponent<Part>()->awakened, 1);
}
