// Bending meshes along splines: shape, arc-length placement, filling modes, normals and UVs, where
// the result goes, and when it is rebuilt.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/MeshBender.h"
#include "tests/platform/spline/TestMeshes.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Splines {
namespace {

using Engine::Vector3;
using Testing::Strip;
using Testing::UnitCube;

// Compares by the length of the difference vector, so the tolerance covers all three axes
// together. The index tells which element of a loop failed.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what, size_t index) {
    EXPECT_LT((got - want).Magnitude(), tolerance) << what << " " << index << ": got " << got << ", want " << want;
}

class MeshBenderTest : public Korvan::Testing::TestWorld {
protected:
    // The members are initialised in this order, after the TestWorld base, and both components
    // need the entity first.
    Engine::Entity& entity = *Engine::Entity::Create("Bent");
    Spline& spline = *entity.AddComponent<Spline>();
    MeshBender& bender = *entity.AddComponent<MeshBender>();

    // Lays a spline along +x from the origin. The second point of each node lies one unit ahead
    // and gives its direction: length 3 puts the nodes at 0 and 3 with direction points at 1 and
    // 4.
    void Straight(float length) {
        spline.AddNode({{0, 0, 0}, {1, 0, 0}});
        spline.AddNode({{length, 0, 0}, {length + 1, 0, 0}});
    }
};

TEST_F(MeshBenderTest, StraightSplineKeepsAUnitCubeAnUndistortedBox) {
    Straight(3);
    const auto cube = UnitCube();
    bender.SetSource(SourceMesh(cube));
    bender.SetMode(FillingMode::Once);
    // An end of 0 stands for the end of the spline, so this is the whole length of 3. In mode Once
    // the cube still keeps its own length.
    bender.SetInterval(spline, 0.0f, 0.0f);
    bender.Compute();
    const Engine::Mesh& out = bender.Result();
    ASSERT_EQ(out.vertices.size(), cube->vertices.size());
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        // The cube's lowest x, not its centre, is put at the start of the interval, hence the
        // shift by 0.5.
        ExpectNear(out.vertices[i], cube->vertices[i] + Vector3{0.5f, 0, 0}, 1e-4f, "vertex", i);
        ExpectNear(out.normals[i], cube->normals[i], 1e-4f, "normal", i);
        EXPECT_EQ(out.uv[i], cube->uv[i]);
    }
    EXPECT_EQ(out.triangles, cube->triangles);
}

// The quarter circle of radius 2 from (0,0,0) heading +x to (2,0,2) heading +z, in the XZ plane.
// The reference is the same cubic measured by dense chords in double precision.
struct QuarterCircle {
    // Distance of the inner control points from the ends, about 1.1046: they are (c_K, 0, 0) and
    // (2, 0, 2 - c_K).
    static constexpr double c_K = 0.5522847498 * 2;
    // Evaluates the cubic Bézier; the term of the first control point is missing because that
    // point is the origin. At t = 0.5 the weights are 0.375, 0.375 and 0.125, which gives about
    // (1.4142, 0, 0.5858), a point 2 away from the centre (0, 0, 2).
    static Vector3 At(double t) {
        const double u = 1 - t;
        const double b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        return {static_cast<float>(b1 * c_K + b2 * 2 + b3 * 2), 0, static_cast<float>(b2 * (2 - c_K) + b3 * 2)};
    }
    // Parallel tables: dist[k] is the arc length up to parameter time[k]. Both start with the
    // entry for t = 0, and dist must keep rising for the binary search in AtDistance.
    std::vector<double> dist{0};
    std::vector<double> time{0};
    QuarterCircle() {
        const int n = 400000;
        Vector3 prev = At(0);
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            const Vector3 p = At(t);
            dist.push_back(dist.back() + (p - prev).Magnitude());
            time.push_back(t);
            prev = p;
        }
    }
    double Length() const { return dist.back(); }
    // Position and unit tangent at an arc length.
    void AtDistance(double d, Vector3& position, Vector3& tangent) const {
        // Takes the first sample at or beyond d. A distance past the end finds none, so the index
        // is held to the last sample.
        const size_t k = std::min(dist.size() - 1, static_cast<size_t>(std::lower_bound(dist.begin(), dist.end(), d) - dist.begin()));
        position = At(time[k]);
        // A central difference; at the ends of the curve the clamping to 0 and 1 makes it
        // one-sided.
        tangent = (At(std::min(1.0, time[k] + 1e-5)) - At(std::max(0.0, time[k] - 1e-5))).Normalized();
    }
};

TEST_F(MeshBenderTest, OnAQuarterCircleEveryVertexSitsAtItsArcLengthPosition) {
    spline.AddNode({{0, 0, 0}, {static_cast<float>(QuarterCircle::c_K), 0, 0}});
    // The direction point lies beyond the end node, at z = 2 + c_K. The reference has its control
    // point at 2 - c_K, the mirror image across the node, so the spline has to mirror it for the
    // incoming curve.
    spline.AddNode({{2, 0, 2}, {2, 0, static_cast<float>(2 + QuarterCircle::c_K)}});
    const QuarterCircle ref;
    struct Case {
        FillingMode mode;
        float meshLength;
    };
    // The quarter circle is about 3.14 long. The strip of 1 is stretched over all of it, while the
    // strip of 2.5 keeps its length and ends before the curve does.
    for (Case c : {Case{FillingMode::StretchToInterval, 1.0f}, Case{FillingMode::Once, 2.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const auto strip = Strip(c.meshLength, 40, 0.3f);  // lifted off the curve and 0.2 wide
        bender.SetSource(SourceMesh(strip));
        bender.SetMode(c.mode);
        bender.SetInterval(spline, 0);
        bender.Compute();
        // Turns the strip's x into an arc length: about 3.14 times when stretched, unchanged for
        // Once.
        const double scale = c.mode == FillingMode::StretchToInterval ? ref.Length() / c.meshLength : 1.0;
        const Engine::Mesh& out = bender.Result();
        ASSERT_EQ(out.vertices.size(), strip->vertices.size());
        for (size_t i = 0; i < out.vertices.size(); ++i) {
            const Vector3 v = strip->vertices[i];
            Vector3 p, t;
            ref.AtDistance(v.x * scale, p, t);
            const Vector3 up{0, 1, 0};
            // The source's y goes along up and its z along Cross(t, up). For a curve heading +x
            // that product is +z, so the mesh is not mirrored.
            ExpectNear(out.vertices[i], p + up * v.y + Vector3::Cross(t, up) * v.z, 1e-3f, "vertex", i);
            ExpectNear(out.normals[i], up, 1e-4f, "normal", i);
        }
    }
}

TEST_F(MeshBenderTest, RepeatLaysWholeCopiesOfEqualArcLength) {
    // An S-shaped spline: copies must meet end to start and each cover the same length.
    spline.AddNode({{0, 0, 0}, {2, 0, 0}});
    spline.AddNode({{4, 0, 3}, {6, 0, 3}});
    const float length = spline.Length();
    const auto strip = Strip(1.0f, 8);
    bender.SetSource(SourceMesh(strip));
    bender.SetMode(FillingMode::Repeat);
    bender.SetInterval(spline, 0.0f, 0.0f);
    bender.Compute();
    // Only whole unit copies are laid and a remainder stays empty. The nodes are 5 apart in a
    // straight line, so there are at least 5 copies.
    const int copies = static_cast<int>(std::floor(length));
    const Engine::Mesh& out = bender.Result();
    const size_t n = strip->vertices.size();
    ASSERT_EQ(out.vertices.size(), n * static_cast<size_t>(copies));
    ASSERT_EQ(out.triangles.size(), strip->triangles.size() * static_cast<size_t>(copies));
    // The indexes of each copy are moved on by the vertices before it, so the second copy starts
    // at the source's first index plus n.
    EXPECT_EQ(out.triangles[strip->triangles.size()], strip->triangles[0] + static_cast<int>(n));
    for (int k = 0; k < copies; ++k) {
        // The centre line of copy k, vertex 2j, lies at distance k + x along the spline.
        for (size_t j = 0; j + 1 < n; j += 2) {
            // Vertices 2j and 2j + 1 are the two edges of one cross-section, so their mean lies on
            // the centre line.
            const Vector3 mid = (out.vertices[n * static_cast<size_t>(k) + j] + out.vertices[n * static_cast<size_t>(k) + j + 1]) * 0.5f;
            ExpectNear(mid, spline.SampleAtDistance(static_cast<float>(k) + strip->vertices[j].x).Location, 1e-4f, "centre", j);
        }
        // The last cross-section starts at n - 2 and must meet the first vertex of the next copy
        // without a gap.
        if (k + 1 < copies) ExpectNear(out.vertices[n * static_cast<size_t>(k) + n - 2], out.vertices[n * static_cast<size_t>(k + 1)], 1e-4f, "seam", static_cast<size_t>(k));
    }
}

TEST_F(MeshBenderTest, OneCurveOrASpanOfTheSplineIsTheInterval) {
    spline.AddNode({{0, 0, 0}, {1, 0, 0}});
    spline.AddNode({{2, 0, 0}, {3, 0, 0}});
    spline.AddNode({{5, 0, 0}, {6, 0, 0}});
    const auto strip = Strip(1.0f, 2);
    bender.SetSource(SourceMesh(strip));
    bender.SetMode(FillingMode::StretchToInterval);
    struct Case {
        const char* name;
        int curve;
        float start, end;
        float wantFirstX, wantLastX;
    };
    // Curve -1 in a case selects the span form. The nodes are at 0, 2 and 5, so curve 1 covers 2
    // to 5, and an end of 0 again means the end of the spline.
    for (Case c : {Case{"curve 1", 1, 0, 0, 2, 5}, Case{"span 1 … 4", -1, 1, 4, 1, 4}, Case{"whole", -1, 0, 0, 0, 5},
                   Case{"from 3 to the end", -1, 3, 0, 3, 5}}) {
        SCOPED_TRACE(c.name);
        if (c.curve >= 0) bender.SetInterval(spline, c.curve);
        else bender.SetInterval(spline, c.start, c.end);
        bender.Compute();
        EXPECT_NEAR(bender.Result().vertices.front().x, c.wantFirstX, 1e-4f);
        EXPECT_NEAR(bender.Result().vertices.back().x, c.wantLastX, 1e-4f);
    }
    // A curve the spline does not have draws nothing until it does.
    bender.SetInterval(spline, 5);
    bender.Compute();
    EXPECT_TRUE(bender.Result().vertices.empty());
    // A reversed span, a negative start and a negative curve can never become valid and throw at
    // once, unlike the index 5 above, which more nodes could make valid.
    EXPECT_THROW(bender.SetInterval(spline, 3.0f, 2.0f), ArgumentException);
    EXPECT_THROW(bender.SetInterval(spline, -1.0f, 0.0f), ArgumentException);
    EXPECT_THROW(bender.SetInterval(spline, -1), ArgumentException);
}

TEST_F(MeshBenderTest, SourceTransformsApplyInCallOrderAndAMirrorKeepsFacesOutward) {
    auto point = std::make_shared<Engine::Mesh>();
    point->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    point->triangles = {0, 2, 1};  // faces +y
    // The order matters: scaling x before the turn would leave the third vertex at x = 1 instead
    // of 2.
    const SourceMesh moved = SourceMesh(point).Translate({1, 0, 0}).Rotate(Vector3{0, 90, 0}).Scale({2, 1, 1});
    // (0,0,0) -> (1,0,0) -> turned 90 degrees about y: (0,0,-1) -> scaled: (0,0,-1).
    ExpectNear(moved.Data().vertices[0], {0, 0, -1}, 1e-5f, "vertex", 0);
    ExpectNear(moved.Data().vertices[1], {0, 0, -2}, 1e-5f, "vertex", 1);
    // (0,0,1) moves to (1,0,1), turns to (1,0,-1) and is scaled to (2,0,-1).
    ExpectNear(moved.Data().vertices[2], {2, 0, -1}, 1e-5f, "vertex", 2);
    EXPECT_TRUE(SourceMesh(point).Data().vertices[0] == Vector3::Zero()) << "each step is a new value";

    // Negating one axis turns the triangle over, so with the old index order its cross product
    // would point to -y. The indexes have to be reordered to keep it at +y.
    const SourceMesh mirrored = SourceMesh(point).Scale({-1, 1, 1});
    const Engine::Mesh& m = mirrored.Data();
    const Vector3 n = Vector3::Cross(m.vertices[static_cast<size_t>(m.triangles[1])] - m.vertices[static_cast<size_t>(m.triangles[0])],
                                     m.vertices[static_cast<size_t>(m.triangles[2])] - m.vertices[static_cast<size_t>(m.triangles[0])]);
    EXPECT_GT(n.y, 0) << "winding flipped back under the mirror";
    // The source mesh has no normals, so SourceMesh has to supply them, facing the same way as the
    // winding.
    EXPECT_GT(m.normals[0].y, 0.99f);
    // The mirrored x values run from -1 to 0, so the length stays positive.
    EXPECT_NEAR(mirrored.MinX(), -1, 1e-6f);
    EXPECT_NEAR(mirrored.Length(), 1, 1e-6f);
}

TEST_F(MeshBenderTest, ResultFeedsTheMeshFilterAndAnEnabledCollider) {
    Straight(2);
    auto* collider = entity.AddComponent<Engine::MeshCollider>();
    collider->SetEnabled(false);
    bender.SetSource(SourceMesh(UnitCube()));
    bender.SetInterval(spline, 0);
    bender.Compute();
    // The test adds no MeshFilter itself; it has to come with the bender.
    const auto* filter = entity.GetComponent<Engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->SharedMesh(), nullptr);
    EXPECT_EQ(filter->SharedMesh()->vertices.size(), 24u);
    // A disabled collider is left alone and does not receive the mesh.
    EXPECT_TRUE(collider->Vertices().empty());

    collider->SetEnabled(true);
    const uint64_t version = filter->Version();
    bender.Compute();
    // The version must change on each Compute, even though the same inputs give the same shape.
    EXPECT_NE(filter->Version(), version);
    EXPECT_EQ(collider->Vertices(), bender.Result().vertices);
    EXPECT_EQ(collider->Triangles(), bender.Result().triangles);
}

TEST_F(MeshBenderTest, RebuildsOnlyAfterAChange) {
    Straight(2);
    bender.SetSource(SourceMesh(UnitCube()));
    bender.SetInterval(spline, 0);
    Frames(2);
    // The number of builds during set-up is left open; the checks below count from this base.
    const uint64_t built = bender.ComputeCount();
    EXPECT_GE(built, 1u);
    Frames(5);
    EXPECT_EQ(bender.ComputeCount(), built) << "nothing changed";

    spline.SetNode(1, {{4, 0, 0}, {5, 0, 0}});
    Frames(1);
    EXPECT_EQ(bender.ComputeCount(), built + 1);
    // The rebuilt mesh reaches the moved end node at x = 4.
    EXPECT_NEAR(bender.Result().BoundsMax().x, 4, 1e-4f);

    // A change of mode alone also calls for one rebuild, and the frames after it for none.
    bender.SetMode(FillingMode::Once);
    Frames(1);
    EXPECT_EQ(bender.ComputeCount(), built + 2);
    Frames(3);
    EXPECT_EQ(bender.ComputeCount(), built + 2);
}

TEST_F(MeshBenderTest, AResultOnAnotherEntityIsExpressedInThatEntitysSpace) {
    Straight(2);
    entity.GetTransform().SetPosition({10, 0, 0});
    // The child sits one unit above the spline's entity and is turned by 90 degrees, so equal
    // world positions need different local coordinates in the two results.
    Engine::Entity& child = *Engine::Entity::Create("Child", &entity.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 0});
    child.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto* other = child.AddComponent<MeshBender>();
    other->SetSource(SourceMesh(UnitCube()));
    other->SetMode(FillingMode::Once);
    other->SetInterval(spline, 0);
    other->Compute();
    // The bender on the spline's own entity gives the reference for the same source, mode and
    // interval.
    bender.SetSource(SourceMesh(UnitCube()));
    bender.SetMode(FillingMode::Once);
    bender.SetInterval(spline, 0);
    bender.Compute();
    for (size_t i = 0; i < bender.Result().vertices.size(); ++i) {
        // Both results are taken to world space before comparing. Normals go through
        // TransformDirection, because a position offset must not affect them.
        const Vector3 world = entity.GetTransform().TransformPoint(bender.Result().vertices[i]);
        ExpectNear(child.GetTransform().TransformPoint(other->Result().vertices[i]), world, 1e-4f, "vertex", i);
        ExpectNear(child.GetTransform().TransformDirection(other->Result().normals[i]),
                   entity.GetTransform().TransformDirection(bender.Result().normals[i]), 1e-4f, "normal", i);
    }
}

}  // namespace
}  // namespace Korvan::Splines
