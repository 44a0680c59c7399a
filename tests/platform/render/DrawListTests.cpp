// What a camera's draw list holds, built from a headless world: no window, no GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Testing {
namespace {
using namespace Korvan::Engine;
using Render::DrawList;
using Render::MeshDraw;

constexpr int c_ViewportHeight = 960;  // the screen is 1080 x 1920: aspect 0.5625

// glm stores matrices by column, so column 3 holds the translation, the mesh's origin in world
// space.
glm::vec3 PositionOf(const MeshDraw& d) { return glm::vec3(d.model[3]); }

// A box of corners `centre` -/+ `half`, closed by its twelve triangles.
std::shared_ptr<Mesh> Box(Vector3 centre, float half) {
    auto mesh = std::make_shared<Engine::Mesh>();
    // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5 lies at +x, -y,
    // +z. The triangle indices below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(centre + Vector3{i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    mesh->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// Tests build a scene with MakeCamera and Mesh, then call See for the resulting draw list. The
// helper named Mesh hides the type of that name inside the fixture, which is why tests spell the
// type Engine::Mesh.
class DrawListTest : public TestWorld {
protected:
    // 10 units in front of the scene, looking along +z; orthographic half height 5.
    Camera* MakeCamera(bool orthographic = true) {
        Entity* e = Entity::Create("Camera");
        e->GetTransform().SetPosition({0, 0, -10});
        auto* cam = e->AddComponent<Camera>();
        cam->SetOrthographic(orthographic);
        cam->SetOrthographicSize(5.0f);
        cam->SetFieldOfView(60.0f);
        return cam;
    }

    MeshRenderer* Mesh(Vector3 position, Color color = Color::Red(), const std::string& mesh = "Sphere",
                       float scale = 1.0f, Transform* parent = nullptr) {
        Entity* e = Entity::Create(mesh, parent);
        e->GetTransform().SetLocalPosition(position);
        e->GetTransform().SetLocalScale(Vector3::One() * scale);
        auto* r = e->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        // Each renderer gets a material of its own, so a test can set an outline or colour on one
        // without changing the others.
        auto m = std::make_shared<Material>(mesh + " material");
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return r;
    }

    DrawList See(const Camera& cam) {
        // Gathers the scene anew on each call, so changes made since the last list are seen.
        const Render::Drawables scene = Render::Drawables::Gather(World().AllRootEntities());
        return builder.Build(scene, cam, c_ViewportHeight);
    }

    std::vector<glm::vec3> Positions(const DrawList& list) {
        std::vector<glm::vec3> out;
        for (const MeshDraw& d : list.meshes) out.push_back(PositionOf(d));
        return out;
    }

    // Kept for the whole test, so consecutive builds go through the same builder as consecutive
    // frames.
    Render::DrawListBuilder builder;
};

TEST_F(DrawListTest, MeshesOutsideTheViewAreCulledAndOnesAtTheEdgeKept) {
    struct Case {
        bool orthographic;
        float halfWidth;  // of the view at distance 10
    };
    // The orthographic half width is 2.8125. In perspective, the plane at depth 10 reaches 10 x
    // tan(30°) = 5.77 up and, at this aspect, 3.25 to the side.
    for (const Case c : {Case{true, 5.0f * 0.5625f}, Case{false, 10.0f * std::tan(30.0f * Mathf::Deg2Rad) * 0.5625f}}) {
        SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
        Camera* cam = MakeCamera(c.orthographic);
        cam->SetFarClipPlane(50.0f);
        std::vector<Component*> made{cam};
        made.push_back(Mesh({c.halfWidth + 1.0f, 0, 0}));  // right of the view
        made.push_back(Mesh({0, 8.0f, 0}));                // above
        made.push_back(Mesh({0, 0, -12}));                 // behind the camera
        // This is 55 units from the camera at z = -10, past the far plane at 50.
        made.push_back(Mesh({0, 0, 45}));                  // beyond the far plane
        made.push_back(Mesh({-c.halfWidth, 0, 0}));        // half inside, on the left edge
        // Bounds are tested generously: a mesh may be kept although no pixel of it shows, but one
        // that could show must not be dropped.
        made.push_back(Mesh({c.halfWidth + 0.6f, 0, 0}));  // only its bounding sphere reaches in
        // Has the same x as the first culled mesh, so the outline alone makes the difference. The
        // other y tells it apart in the list of positions.
        MeshRenderer* outlined = Mesh({c.halfWidth + 1.0f, 2, 0});  // reaches in with its outline
        outlined->material()->SetFloat("_Outline", 0.3f);
        made.push_back(outlined);
        const DrawList list = See(*cam);
        EXPECT_EQ(list.culled, 4);
        const std::vector<glm::vec3> kept{{-c.halfWidth, 0, 0}, {c.halfWidth + 0.6f, 0, 0}, {c.halfWidth + 1.0f, 2, 0}};
        EXPECT_EQ(Positions(list), kept);
        // The camera goes too, so the second projection starts with an empty scene.
        for (Component* m : made) World().DestroyImmediate(&m->GetEntity());
    }
}

TEST_F(DrawListTest, MeshDataIsDrawnInsteadOfTheNamedMeshAndCulledByItsOwnBounds) {
    // Orthographic: the view reaches 2.8125 to each side and 5 up and down. The data is a box of
    // half size 0.25 (bounding radius 0.433) about `dataCentre`, in the entity's space.
    constexpr float c_HalfWidth = 5.0f * 0.5625f, c_BoxRadius = 0.25f * 1.7320508f;
    struct Case {
        const char* what;
        Vector3 position;
        Vector3 dataCentre;
        float scale;
        float angleZ;
        float outline;
        bool kept;
    };
    // Scaled: centre 2 moves to 4 and the radius grows to 0.866, so the box begins at 3.13, past
    // 2.8125. Turned: x = 4 would be outside, but 90 degrees about z carry it to y = 4, inside the
    // 5 allowed there. The last two boxes begin 0.1 beyond the edge, and an outline of 0.2 bridges
    // that gap.
    const Case cases[] = {
        {"origin on screen, data off it", {0, 0, 0}, {5, 0, 0}, 1, 0, 0, false},
        {"origin off screen, data on it", {5, 0, 0}, {-5, 0, 3}, 1, 0, 0, true},
        {"scaled out of the view", {0, 0, 0}, {2, 0, 0}, 2, 0, 0, false},
        {"turned into the view", {0, 0, 0}, {4, 0, 0}, 1, 90, 0, true},
        {"just outside", {0, 0, 0}, {c_HalfWidth + c_BoxRadius + 0.1f, 0, 0}, 1, 0, 0, false},
        {"reaching in with its outline", {0, 0, 0}, {c_HalfWidth + c_BoxRadius + 0.1f, 0, 0}, 1, 0, 0.2f, true},
    };
    const Camera* cam = MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // It names no library mesh: the data alone is drawn, with no warning about the name.
        MeshRenderer* r = Mesh(c.position, Color::Red(), "Teapot", c.scale);
        r->GetTransform().SetLocalEulerAngles({0, 0, c.angleZ});
        r->material()->SetFloat("_Outline", c.outline);
        auto* filter = r->GetEntity().AddComponent<MeshFilter>();
        const std::shared_ptr<Engine::Mesh> data = Box(c.dataCentre, 0.25f);
        filter->SetSharedMesh(data);
        // Announces the new data; the draw must then carry the filter's current version along with
        // the mesh.
        filter->MarkChanged();
        const DrawList list = See(*cam);
        EXPECT_EQ(list.culled, c.kept ? 0 : 1);
        ASSERT_EQ(list.meshes.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            const MeshDraw& d = list.meshes[0];
            EXPECT_EQ(d.data, data);
            EXPECT_EQ(d.dataVersion, filter->Version());
            EXPECT_TRUE(d.mesh.empty());
            EXPECT_FLOAT_EQ(d.outline, c.outline);
            // The camera stands at z = -10 looking along +z, so depth is z + 10. In the second
            // case the data's centre is at z = 3 and gives 13, where the entity's origin would
            // give 10.
            const Vector3 centre = r->GetTransform().TransformPoint(c.dataCentre);
            EXPECT_NEAR(d.depth, centre.z + 10.0f, 1e-5f) << "the depth of the data's centre";
        }
        World().DestroyImmediate(&r->GetEntity());
    }
    EXPECT_EQ(Debug::Count(LogType::Warning, "Teapot"), 0);
}

TEST_F(DrawListTest, AFilterWithoutDataDrawsTheNamedMeshAndDataWithoutTrianglesNothing) {
    const Camera* cam = MakeCamera();
    Mesh({-1, 0, 0}, Color::Red(), "Cube")->GetEntity().AddComponent<MeshFilter>();
    auto flat = std::make_shared<Engine::Mesh>();
    flat->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    flat->triangles = {0, 1};  // not one whole triangle
    // Data that is set replaces the named mesh even when it has nothing to draw, so no "Cube"
    // appears here as a substitute.
    Mesh({1, 0, 0}, Color::Red(), "Cube")->GetEntity().AddComponent<MeshFilter>()->SetSharedMesh(flat);
    const DrawList list = See(*cam);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].mesh, "Cube");
    EXPECT_EQ(list.meshes[0].data, nullptr);
    EXPECT_EQ(PositionOf(list.meshes[0]), glm::vec3(-1, 0, 0));
    // A mesh with nothing to draw is left out without counting as culled; the counter is for
    // meshes outside the view.
    EXPECT_EQ(list.culled, 0);
}

TEST_F(DrawListTest, OpaqueMeshesComeFirstInSceneOrderThenBlendedOnesFarToNear) {
    const Camera* cam = MakeCamera();
    // An alpha below 1 in the material's colour is what makes a mesh blended.
    Mesh({-2, 0, 0}, {1, 0, 0, 0.5f});  // blended, depth 10
    Mesh({-1, 0, 0});                   // opaque
    Mesh({0, 0, 5}, {0, 1, 0, 0.2f});   // blended, depth 15
    Mesh({1, 0, 2});                    // opaque, behind the first opaque one: scene order still
    Mesh({2, 0, -3}, {0, 0, 1, 0.9f});  // blended, depth 7
    const DrawList list = See(*cam);
    // The blended meshes follow by depth 15, 10, 7, because blending mixes with what is already
    // drawn behind. The opaque ones keep scene order although their depths are 10 and 12.
    const std::vector<glm::vec3> order{{-1, 0, 0}, {1, 0, 2}, {0, 0, 5}, {-2, 0, 0}, {2, 0, -3}};
    EXPECT_EQ(Positions(list), order);
    const std::vector<bool> blended{false, false, true, true, true};
    for (size_t i = 0; i < list.meshes.size(); ++i) EXPECT_EQ(list.meshes[i].blended, blended[i]) << i;
    EXPECT_FLOAT_EQ(list.meshes[2].depth, 15.0f);
    EXPECT_FLOAT_EQ(list.meshes[4].depth, 7.0f);
}

TEST_F(DrawListTest, InactiveDisabledDestroyedAndUnknownRenderersAreLeftOut) {
    const Camera* cam = MakeCamera();
    Mesh({0, 0, 0});  // the one drawn
    Mesh({1, 0, 0})->GetEntity().SetActive(false);
    Mesh({2, 0, 0})->SetEnabled(false);
    Entity* parent = Entity::Create("Inactive parent");
    Mesh({3, 0, 0}, Color::Red(), "Sphere", 1.0f, &parent->GetTransform());
    parent->SetActive(false);
    // A destroyed entity still exists until the frame ends, so gathering has to skip it by its
    // pending state.
    World().Destroy(&Mesh({-1, 0, 0})->GetEntity());  // pending until the end of the frame
    // Destroys just the renderer; its entity lives on with nothing to draw.
    World().Destroy(Mesh({-2, 0, 0}));
    Mesh({-3, 0, 0}, Color::Red(), "Teapot");
    // A second, disabled camera, which must be missing from the gathered cameras.
    MakeCamera()->SetEnabled(false);

    const Render::Drawables scene = Render::Drawables::Gather(World().AllRootEntities());
    EXPECT_EQ(scene.cameras, std::vector<const Camera*>{cam});
    // Building twice from one gathered scene stands for two frames and shows that the warning
    // about the unknown mesh is not repeated.
    for (int frame = 0; frame < 2; ++frame) {
        const DrawList list = builder.Build(scene, *cam, c_ViewportHeight);
        EXPECT_EQ(Positions(list), std::vector<glm::vec3>{glm::vec3(0.0f)});
        EXPECT_EQ(list.culled, 0);
    }
    EXPECT_EQ(Debug::Count(LogType::Warning, "Teapot"), 1);  // once, not every frame
}

TEST_F(DrawListTest, ModelMatricesComposeTheParentsTransforms) {
    const Camera* cam = MakeCamera();
    Entity* grandparent = Entity::Create("Grandparent");
    grandparent->GetTransform().SetPosition({1, 2, 0});
    grandparent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Entity* parent = Entity::Create("Parent", &grandparent->GetTransform());
    parent->GetTransform().SetLocalPosition({1, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    MeshRenderer* child = Mesh({0.5f, 0, 0}, Color::Red(), "Cube", 0.25f, &parent->GetTransform());
    const DrawList list = See(*cam);
    ASSERT_EQ(list.meshes.size(), 1u);
    const glm::mat4& model = list.meshes[0].model;
    const Transform& t = child->GetTransform();
    // These four points do not lie in one plane, so agreeing on all of them fixes the whole affine
    // matrix, not just its position.
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.3f, -0.7f, 2}}) {
        const glm::vec4 m = model * glm::vec4(p.x, p.y, p.z, 1.0f);
        const Vector3 expected = t.TransformPoint(p);
        EXPECT_NEAR(m.x, expected.x, 1e-5f);
        EXPECT_NEAR(m.y, expected.y, 1e-5f);
        EXPECT_NEAR(m.z, expected.z, 1e-5f);
    }
    // The grandparent's x points along world y (90 degrees about z): 1 + 0.5 x 2 units above it.
    EXPECT_NEAR(model[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(model[3].y, 4.0f, 1e-5f);
    EXPECT_NEAR(model[3].z, 0.0f, 1e-5f);
    // The length of the first column is the scale along x.
    EXPECT_NEAR(glm::length(glm::vec3(model[0])), 0.5f, 1e-5f);  // 2 x 0.25
}

TEST_F(DrawListTest, MaterialAndSizeOnScreenGiveColourOutlineTextureAndDetail) {
    const Camera* cam = MakeCamera();
    struct Case {
        float scale;  // 96 px per unit on this viewport
        int detail;
    };
    // At 96 pixels per unit the three scales give 48, 96 and 288 pixels, one for each level of
    // detail.
    for (const Case c : {Case{0.5f, 0}, Case{1.0f, 1}, Case{3.0f, 2}}) {
        SCOPED_TRACE(c.scale);
        MeshRenderer* r = Mesh({}, Color::Green(), "Sphere", c.scale);
        const DrawList list = See(*cam);
        ASSERT_EQ(list.meshes.size(), 1u);
        EXPECT_EQ(list.meshes[0].detail, c.detail);
        EXPECT_EQ(list.meshes[0].mesh, "Sphere");
        // Removed at once, so the next size is again the sole mesh in the list.
        World().DestroyImmediate(&r->GetEntity());
    }
    MeshRenderer* r = Mesh({}, {0.2f, 0.4f, 0.6f, 1.0f}, "Cloud");
    r->material()->SetFloat("_Outline", 0.1f);
    r->material()->SetTextureOffset(0, {0.25f, 0.5f});
    // Drops the material the helper made, to reach the path for a renderer without one.
    Mesh({1, 0, 0}, Color::White(), "Cube")->SetSharedMaterial(nullptr);
    const DrawList list = See(*cam);
    ASSERT_EQ(list.meshes.size(), 2u);
    const MeshDraw& cloud = list.meshes[0];
    EXPECT_EQ(cloud.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_FLOAT_EQ(cloud.outline, 0.1f);
    EXPECT_TRUE(cloud.striped);
    EXPECT_EQ(cloud.textureOffset, (Vector2{0.25f, 0.5f}));
    const MeshDraw& bare = list.meshes[1];  // no material: plain white, no texture
    EXPECT_EQ(bare.color, Color::White());
    EXPECT_FALSE(bare.striped);
    EXPECT_FALSE(bare.blended);
    EXPECT_EQ(bare.outline, 0.0f);
}

TEST_F(DrawListTest, ParticlesLinesAndWorldTextsBecomeCameraFacingItems) {
    const Camera* cam = MakeCamera();
    auto* ps = Entity::Create("Burst")->AddComponent<ParticleSystem>();
    // Without speed the particles stay at the origin, so with size 1 their corners lie exactly 0.5
    // to either side.
    ps->SetStartSpeed(0);
    ps->SetStartSize(1.0f);
    ps->SetStartColor(Color::Yellow());
    ps->SetEmissionCount(5);
    auto* line = Entity::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    line->SetWidth(0.2f);
    line->SetColor(Color::Green());
    Entity::Create("Single point")->AddComponent<LineRenderer>()->SetPositions({{0, 0, 0}});
    Entity* label = Entity::Create("Label");
    label->GetTransform().SetPosition({0, 2, 0});
    label->GetTransform().SetLocalScale({2, 2, 2});
    auto* text = label->AddComponent<Text>();
    text->SetText("+1");
    text->SetFontSize(0.5f);
    Entity* element = Entity::Create("Canvas element");
    // The RectTransform is what marks this text as a canvas element, in contrast to the label
    // above.
    element->AddComponent<RectTransform>();
    element->AddComponent<Text>()->SetText("UI");
    // Particles are emitted as the world advances, so the list would hold none without this frame.
    Frames(1);  // the burst

    const DrawList list = See(*cam);
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0].count, 5);
    // A billboard is two triangles of three vertices each, so five particles make 30.
    EXPECT_EQ(list.particles[0].vertices.size(), 5u * 6u);
    EXPECT_EQ(list.particles[0].color, Color::Yellow());
    for (const Render::MeshVertex& v : list.particles[0].vertices) {
        EXPECT_NEAR(std::fabs(v.position[0]), 0.5f, 1e-5f);  // a unit billboard around the origin
        // The x of the normal carries the particle's fade here, not a direction.
        EXPECT_GT(v.normal[0], 0.0f);                        // the fade of a young particle
        EXPECT_LE(v.normal[0], 1.0f);
    }

    ASSERT_EQ(list.lines.size(), 1u);  // a single point draws no ribbon
    // Three points make two segments, each a quad of six vertices.
    EXPECT_EQ(list.lines[0].vertices.size(), 2u * 6u);
    // The line runs along x and faces the camera, so its width of 0.2 spreads 0.1 to either side
    // in y.
    for (const Render::MeshVertex& v : list.lines[0].vertices) EXPECT_NEAR(std::fabs(v.position[1]), 0.1f, 1e-5f);

    ASSERT_EQ(list.texts.size(), 1u);  // the canvas element's text is the canvas pass's
    EXPECT_EQ(list.texts[0].text, "+1");
    EXPECT_FLOAT_EQ(list.texts[0].height, 1.0f);        // font size 0.5 at scale 2
    EXPECT_FLOAT_EQ(list.texts[0].pixelHeight, 96.0f);  // 960 px over 10 units
    EXPECT_EQ(list.texts[0].centre, glm::vec3(0, 2, 0));
}

}  // namespace
}  // namespace Korvan::Testing
