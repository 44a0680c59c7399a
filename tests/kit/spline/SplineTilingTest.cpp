// The tiling's pool of segment objects: names, reuse, materials in turn, mode switches, foreign
// children, and when it rebuilds.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "kit/spline/SplineTiling.h"
#include "platform/engine/World.h"
#include "tests/platform/spline/TestMeshes.h"
#include "tests/support/TestWorld.h"

namespace Korvan::SDK {
namespace {

using Engine::Entity;
using Engine::Vector3;

class SplineTilingTest : public Testing::TestWorld {
protected:
    Entity& host = *Entity::Create("Tiled");
    Splines::Spline& spline = *host.AddComponent<Splines::Spline>();
    Entity& segments = *Entity::Create("Segments", &host.GetTransform());
    SplineTiling* tiling = nullptr;

    // Nodes one unit apart along x; the tiling is added (and so starts) in the next frame.
    void Nodes(int count) {
        // Every handle points 0.3 ahead along x, which keeps the spline straight. A count of n
        // gives n - 1 curves: four nodes at x 0 to 3 make three.
        for (int i = 0; i < count; ++i)
            spline.AddNode({{static_cast<float>(i), 0, 0}, {static_cast<float>(i) + 0.3f, 0, 0}});
    }
    // The settings are written after AddComponent but before the frame in which the tiling starts,
    // so the first pass already sees them. A setting changed after this returns needs a new pass.
    SplineTiling& AddTiling(bool curveSpace, bool updateInPlayMode, int materials = 1) {
        tiling = host.AddComponent<SplineTiling>();
        tiling->Segments = &segments;
        tiling->CurveSpace = curveSpace;
        tiling->UpdateInPlayMode = updateInPlayMode;
        tiling->MeshRendererSettings.Mesh = Splines::Testing::UnitCube();
        // A new tiling comes with one empty material slot. It is removed so that M0 is the first
        // entry.
        tiling->MeshRendererSettings.Materials.clear();
        for (int i = 0; i < materials; ++i)
            tiling->MeshRendererSettings.Materials.push_back(std::make_shared<Engine::Material>("M" + std::to_string(i)));
        Frames(1);  // Start: the first pass
        return *tiling;
    }
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (const Engine::Transform* c : segments.GetTransform().Children()) names.push_back(c->GetEntity().Name());
        return names;
    }
    // Gives the entities in child order, for comparing identity: a segment that is reused keeps
    // its address, which its name alone could not prove.
    std::vector<Entity*> Children() const {
        std::vector<Entity*> out;
        for (const Engine::Transform* c : segments.GetTransform().Children()) out.push_back(&c->GetEntity());
        return out;
    }
};

TEST_F(SplineTilingTest, OneSegmentPerCurveAndARemovedNodeKeepsTheFirstObjects) {
    Nodes(4);
    AddTiling(true, true);
    EXPECT_THAT(ChildNames(), ::testing::ElementsAre("CurveSpace_Segment_Mesh_0", "CurveSpace_Segment_Mesh_1",
                                                     "CurveSpace_Segment_Mesh_2"));
    const std::vector<Entity*> before = Children();
    // The Ref turns false once its entity is destroyed, which the raw pointer in before[2] cannot
    // show.
    const Engine::Ref<Entity> third = before[2];

    // Three nodes remain and so two curves, which leaves the last segment without a curve of its
    // own.
    spline.RemoveNode(3);
    Frames(1);
    EXPECT_FALSE(third) << "the third segment is destroyed";
    EXPECT_THAT(Children(), ::testing::ElementsAre(before[0], before[1]));
    ASSERT_EQ(tiling->UsingSegmentMeshes().size(), 2u);

    // Each segment bends the cube over its own curve.
    Frames(1);
    // Curve i runs from x = i to x = i + 1, so the bounds show both that the mesh was bent and
    // that it follows the right curve.
    for (int i = 0; i < 2; ++i) {
        const auto* filter = Children()[static_cast<size_t>(i)]->GetComponent<Engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->SharedMesh());
        EXPECT_NEAR(filter->SharedMesh()->BoundsMin().x, static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(filter->SharedMesh()->BoundsMax().x, static_cast<float>(i + 1), 1e-3f);
    }
}

TEST_F(SplineTilingTest, SegmentsTakeTheMaterialsInTurn) {
    Nodes(6);
    AddTiling(true, true, 3);
    std::vector<std::string> names;
    // Five curves share three materials, so segment i takes material i modulo 3: 0, 1, 2, 0, 1.
    for (Entity* e : Children()) names.push_back(e->GetComponent<Engine::MeshRenderer>()->sharedMaterial()->name());
    EXPECT_THAT(names, ::testing::ElementsAre("M0", "M1", "M2", "M0", "M1"));

    // The count restarts with every pass.
    spline.AddNode({{6, 0, 0}, {6.3f, 0, 0}});
    Frames(1);
    // The sixth segment has index 5, and 5 modulo 3 is 2, hence M2 at the back. Had the count run
    // on from the five segments of the first pass, the front would have M2 and the back M1.
    EXPECT_EQ(Children().front()->GetComponent<Engine::MeshRenderer>()->sharedMaterial()->name(), "M0");
    EXPECT_EQ(Children().back()->GetComponent<Engine::MeshRenderer>()->sharedMaterial()->name(), "M2");
}

TEST_F(SplineTilingTest, SwitchingToTheWholeSplineLeavesOneSegment) {
    Nodes(4);
    AddTiling(true, true);
    tiling->CurveSpace = false;
    // The pass is asked for by hand, because neither the nodes nor the curves have changed here,
    // only a setting.
    tiling->CreateMeshs();
    Frames(1);
    EXPECT_THAT(ChildNames(), ::testing::ElementsAre("SplineSpace_Segment_Mesh_0"));
    Frames(1);
    const auto* bender = Children().front()->GetComponent<Splines::MeshBender>();
    // An index of -1 marks a bender that follows the whole spline and no single curve.
    EXPECT_EQ(bender->CurveIndex(), -1);
    EXPECT_NEAR(bender->Result().BoundsMax().x, 3, 1e-3f) << "stretched over the whole spline";

    // And back: one segment per curve again.
    tiling->CurveSpace = true;
    tiling->CreateMeshs();
    Frames(1);
    EXPECT_EQ(ChildNames().size(), 3u);
    EXPECT_EQ(ChildNames().front(), "CurveSpace_Segment_Mesh_0");
}

TEST_F(SplineTilingTest, WholeSplineModeMakesAFreshSegmentEveryPass) {
    Nodes(3);
    AddTiling(false, true);
    // The name is the same before and after the pass, so only a reference to the old entity can
    // tell a fresh segment from a reused one.
    const Engine::Ref<Entity> first = Children().front();
    spline.AddNode({{3, 0, 0}, {3.3f, 0, 0}});
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_THAT(ChildNames(), ::testing::ElementsAre("SplineSpace_Segment_Mesh_0"));
}

TEST_F(SplineTilingTest, AFreshWholeSplineSegmentIsBentEvenWhenTheNodesChangeEveryFrame) {
    Nodes(3);
    AddTiling(false, true);
    // Each round adds the next node in the row, at x 3, 4 and 5, and so has the segment replaced
    // every frame. If bending waited for the following frame, each segment would be gone before it
    // had a mesh.
    for (int frame = 0; frame < 3; ++frame) {
        spline.AddNode({{static_cast<float>(3 + frame), 0, 0}, {static_cast<float>(3 + frame) + 0.3f, 0, 0}});
        Frames(1);
        const Splines::MeshBender* bender = Children().front()->GetComponent<Splines::MeshBender>();
        ASSERT_NE(bender, nullptr);
        EXPECT_FALSE(bender->Result().vertices.empty()) << "frame " << frame;
    }
}

TEST_F(SplineTilingTest, AForeignChildIsDestroyedByTheNextPass) {
    Nodes(3);
    // Put under the segments before the tiling exists, so the first pass finds a child it did not
    // make.
    Entity* leftover = Entity::Create("Leftover", &segments.GetTransform());
    const Engine::Ref<Entity> leftoverRef = leftover;
    AddTiling(true, true);
    EXPECT_FALSE(leftoverRef) << "children left from editing go at the first pass";

    const Engine::Ref<Entity> stray = Entity::Create("CurveSpace_Segment_Mesh_1", &segments.GetTransform());
    tiling->CreateMeshs();
    Frames(1);
    EXPECT_FALSE(stray) << "a child not in the pool goes, even under a pooled name";
    // Three nodes make two curves, so both pooled segments are still there and only the stray has
    // gone.
    EXPECT_EQ(ChildNames().size(), 2u);
}

TEST_F(SplineTilingTest, WithoutUpdateInPlayModeNodeChangesLeaveTheMeshesAndSegmentsAreStatic) {
    Nodes(4);
    AddTiling(true, false);
    const std::vector<Entity*> before = Children();
    for (Entity* e : before) EXPECT_TRUE(e->IsStatic());
    // The higher index goes first, so that index 2 still names the node meant. Two nodes are left,
    // which would give one segment if a pass ran.
    spline.RemoveNode(3);
    spline.RemoveNode(2);
    Frames(3);
    EXPECT_EQ(Children(), before);
}

TEST_F(SplineTilingTest, SettingsReachEverySegment) {
    Nodes(3);
    // AddTiling is not used here because it runs the first frame itself, before the remaining
    // settings could be written.
    tiling = host.AddComponent<SplineTiling>();
    tiling->Segments = &segments;
    tiling->CurveSpace = true;
    tiling->UpdateInPlayMode = true;
    tiling->CurveSettings.FillingMode = Splines::FillingMode::Once;
    tiling->MeshRendererSettings.Mesh = Splines::Testing::UnitCube();
    tiling->MeshRendererSettings.Scale = {0.5f, 1, 1};
    tiling->MeshRendererSettings.CastShadows = Engine::ShadowCastingMode::Off;
    tiling->MeshRendererSettings.ReceiveShadows = false;
    tiling->ColliderSettings.GenerateCollider = true;
    Frames(2);
    for (Entity* e : Children()) {
        EXPECT_EQ(e->GetComponent<Splines::MeshBender>()->Mode(), Splines::FillingMode::Once);
        // The cube is one unit long in x, and the x scale of 0.5 halves the source mesh before it
        // is bent.
        EXPECT_NEAR(e->GetComponent<Splines::MeshBender>()->Source().Length(), 0.5f, 1e-6f);
        EXPECT_EQ(e->GetComponent<Engine::MeshRenderer>()->shadowCastingMode(), Engine::ShadowCastingMode::Off);
        EXPECT_FALSE(e->GetComponent<Engine::MeshRenderer>()->receiveShadows());
        EXPECT_TRUE(e->GetComponent<Engine::MeshCollider>()->Enabled());
        EXPECT_FALSE(e->GetComponent<Engine::MeshCollider>()->Vertices().empty()) << "the collider gets the bent mesh";
        // Segments are static only when the tiling does not update in play mode; here it does.
        EXPECT_FALSE(e->IsStatic());
    }
    EXPECT_TRUE(tiling->ValidateMeshField());
    EXPECT_FALSE(tiling->ValidateMaterialsField()) << "one empty material slot when made";
}

}  // namespace
}  // namespace Korvan::SDK
