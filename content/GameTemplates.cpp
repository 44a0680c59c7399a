/*
 * Builds the game's template entities in code and hands them to the asset tree. Each builder
 * creates a template root, adds children and components, fills in the component references by hand
 * and returns the part the tree or the end zone keeps. The balloon clusters share one set of
 * materials and one running colour cursor, so the order of the cluster types decides their
 * colours. The end zone also builds the star and curve templates it refers to. The sounds come
 * last and are attached to the tree's own object.
 */
#include "content/GameTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/GameSounds.h"
#include "content/Layers.h"
#include "content/SceneBuilding.h"
#include "content/UprightBehaviour.h"
#include "essential/utility/ParticleSystemDestruct.h"
#include "game/AssetTree.h"
#include "game/BalloonBehaviour.h"
#include "game/BalloonClusterBehaviour.h"
#include "game/BalloonClusterTypes.h"
#include "game/BombBehaviour.h"
#include "game/Clouds.h"
#include "game/EndBehaviour.h"
#include "kit/popup/ScoreRewardBehaviour.h"
#include "kit/popup/ScoreRewardTween.h"
#include "kit/tween/CycleRotationTween.h"
#include "kit/tween/ExplosionTween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/curve/Curve.h"
#include "platform/curve/CurveMath.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

namespace Korvan::Content {

using namespace Engine;

namespace {

// Built once, on first use. The order matters, since the clusters take these colours in turn.
const std::vector<Color>& BalloonColors() {
    static const std::vector<Color> colors = {{0.93f, 0.26f, 0.30f}, {0.98f, 0.62f, 0.18f}, {0.99f, 0.85f, 0.25f},
                                              {0.35f, 0.80f, 0.42f}, {0.27f, 0.60f, 0.95f}, {0.62f, 0.40f, 0.90f},
                                              {0.97f, 0.47f, 0.75f}};
    return colors;
}

// Sets up a one-shot burst whose duration equals its particles' lifetime. A caller that wants a
// steady effect changes the returned system, as the bomb's spark does.
ParticleSystem* AddBurst(Entity& e, Color color, int count, float speed, float lifetime, float size) {
    auto* p = e.AddComponent<ParticleSystem>();
    p->SetDuration(lifetime);
    p->SetLoop(false);
    p->SetEmissionCount(count);
    p->SetStartSpeed(speed);
    p->SetStartLifetime(lifetime);
    p->SetStartSize(size);
    p->SetStartColor(color);
    p->SetShapeRadius(0.1f);
    return p;
}

// Which way a balloon's knot points: to the middle of a ring (the strings gather there, as in a
// bunch), straight down where the balloon sits in the middle or in a grid. Degrees about z.
float KnotTurn(const Game::BalloonLayout& layout, Vector2 centre) {
    const bool ring = layout.Shape == Game::BalloonLayoutShape::Ring || layout.Shape == Game::BalloonLayoutShape::CentredRing;
    // A balloon on the middle has no direction to point in, so nearly zero offsets are caught
    // before normalising.
    if (!ring || centre.Magnitude() < 1e-3f) return 0.0f;
    // A balloon at (1, 0) gets (-1, 0) here, and atan2(-1, 0) is -90 degrees, which swings the
    // knot from down to left, toward the middle. One at (0, 1) gets 0 and keeps its knot straight
    // down.
    const Vector2 toMiddle = -centre.Normalized();
    // Turning the knot's (0, -1) onto toMiddle.
    return std::atan2(toMiddle.x, -toMiddle.y) * Mathf::Rad2Deg;
}

// What a balloon looks like, under its Model (which keeps the collider, unturned): the rubber
// with its knot, turned toward the cluster's middle, and a short string. Returns the rubber's
// renderer, whose material a fuse swaps.
MeshRenderer* AddBalloonLook(Entity& model, const std::shared_ptr<Material>& color, const std::shared_ptr<Material>& string,
                             float balloonRadius, float knotTurn) {
    Entity* look = Child(model, "Look");
    look->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, knotTurn));
    MeshRenderer* rubber = AddMesh(*look, "Balloon", color);
    // A child of the look, so the string turns together with the knot it hangs from.
    Entity* cord = Child(*look, "String", {0, -0.6f, 0});
    // Thicker (relative to the balloon) on small balloons, so it stays a visible line.
    const float thick = std::max(1.0f, 0.4f / balloonRadius);
    // A radius of 0.2 gives a thickness factor of 2, and from 0.4 upward it stays 1. As the model
    // is scaled by twice the radius, 0.2 and 0.4 both end at 0.8 overall. The length is not
    // touched.
    cord->GetTransform().SetLocalScale({thick, 1, thick});
    AddMesh(*cord, "String", string);
    return rubber;
}

// Makes one balloon per layout centre under a common root. The cursor is passed by reference and
// carries on between clusters: with seven colours, a first cluster of three balloons takes colours
// 0 to 2 and the next one starts at 3.
Game::BalloonClusterBehaviour* BuildCluster(const Game::BalloonClusterType& type, const std::shared_ptr<Material>& fuse,
                                            const std::shared_ptr<Material>& string,
                                            const std::vector<std::shared_ptr<Material>>& colors, size_t& colorCursor) {
    Entity* root = World::Current().CreateTemplate("BalloonCluster_" + std::string(type.Name));
    auto* rotation = root->AddComponent<SDK::CycleRotationTween>();
    rotation->Axis = {0, 0, 1};
    // The tween is left off in the template; the cluster holds the reference through which it can
    // be switched on.
    rotation->SetEnabled(false);
    auto* cluster = root->AddComponent<Game::BalloonClusterBehaviour>();
    cluster->CycleRotationTween = rotation;
    const std::vector<Vector2> centres = Game::BalloonClusterTypes::Centres(type.Layout);
    for (size_t i = 0; i < centres.size(); ++i) {
        const std::shared_ptr<Material>& color = colors[colorCursor++ % colors.size()];
        Entity* balloon = Child(*root, "Balloon_" + std::to_string(i), Vector3(centres[i]));
        Entity* model = Child(*balloon, "Model");
        // A radius of 0.3 gives a scale of 0.6, and the collider's 0.5 then comes out as 0.3
        // again. Changing one of the two alone would separate what is seen from what is hit.
        model->GetTransform().SetLocalScale(Vector3::One() * (type.BalloonRadius * 2));
        auto* collider = model->AddComponent<SphereCollider>();
        collider->SetIsTrigger(true);
        collider->SetRadius(0.5f);  // the sphere mesh is one unit across; the scale makes it the balloon
        MeshRenderer* renderer = AddBalloonLook(*model, color, string, type.BalloonRadius, KnotTurn(type.Layout, centres[i]));
        auto* modelBehaviour = model->AddComponent<Game::BalloonModelBehaviour>();
        auto* shake = model->AddComponent<SDK::ExplosionTween>();
        // Placed beside Model rather than under it, so the burst does not take on the model's
        // scale and can show while the model is hidden.
        Entity* effect = Child(*balloon, "Burst");
        AddBurst(*effect, color->color(), 14, 2.5f, 0.45f, 0.12f);
        effect->AddComponent<Essential::ParticleSystemDestruct>();  // switches itself off when done
        effect->SetActive(false);

        auto* b = balloon->AddComponent<Game::BalloonBehaviour>();
        // This is the rubber's renderer, not the string's, so a material swap leaves the string as
        // it is.
        b->MeshRenderer = renderer;
        b->FuseMaterial = fuse;
        b->BalloonModelBehaviour = modelBehaviour;
        b->ExplosionTween = shake;
        b->ParticleObject = effect;
        // Added in layout order, so index i in this list is the entity Balloon_i at centre i.
        cluster->BalloonBehaviours.emplace_back(b);
    }
    return cluster;
}

// The sphere, its trigger and the shake tween sit on the root, while the parts that must stay
// upright hang under Top.
Game::BombBehaviour* BuildBomb() {
    Entity* root = World::Current().CreateTemplate("Bomb");
    auto* collider = root->AddComponent<SphereCollider>();
    collider->SetIsTrigger(true);
    collider->SetRadius(0.5f);
    AddMesh(*root, "Sphere", MakeMaterial("Bomb", {0.1f, 0.1f, 0.12f}, 0.03f, 0.7f));
    // The cap, the wick and its spark stay on top whichever way the cluster holding the bomb turns.
    Entity* top = Child(*root, "Top");
    top->AddComponent<UprightBehaviour>();
    Entity* cap = Child(*top, "Cap", {0, 0.47f, 0});
    cap->GetTransform().SetLocalScale({0.28f, 0.12f, 0.28f});
    AddMesh(*cap, "Cylinder", MakeMaterial("BombCap", {0.55f, 0.57f, 0.6f}, 0.0f, 0.6f));
    Entity* wick = Child(*top, "Wick", {0, 0.52f, 0});
    wick->GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
    AddMesh(*wick, "Wick", MakeMaterial("Wick", {0.86f, 0.74f, 0.52f}));
    auto* shake = root->AddComponent<SDK::ExplosionTween>();
    Entity* spark = Child(*top, "Spark", {0.18f, 0.78f, 0});  // at the wick's end
    auto* sparks = AddBurst(*spark, {1.0f, 0.7f, 0.2f}, 3, 0.8f, 0.4f, 0.08f);
    // Turns the one-shot burst into a steady trickle: it loops and emits by rate on top of the
    // small initial count.
    sparks->SetLoop(true);
    sparks->SetEmissionRate(12);
    auto* bomb = root->AddComponent<Game::BombBehaviour>();
    bomb->Collider = collider;
    bomb->ExplosionTween = shake;
    bomb->ParticleObj = spark;
    return bomb;
}

// A template of its own rather than a child of the bomb, so removing the bomb does not cut the
// explosion short.
Entity* BuildBombExplosion() {
    Entity* root = World::Current().CreateTemplate("BombExplosion");
    AddBurst(*root, {1.0f, 0.55f, 0.15f}, 48, 5.0f, 0.8f, 0.22f);
    root->AddComponent<Essential::ParticleSystemDestruct>()->OnlyDeactivate = false;  // each clone goes when done
    return root;
}

SDK::ScoreRewardBehaviour* BuildScorePopup() {
    Entity* root = World::Current().CreateTemplate("ScoreReward");
    auto* text = root->AddComponent<Text>();
    text->SetText("+1");
    text->SetFontSize(0.5f);
    text->SetColor(Color::White());
    auto* popup = root->AddComponent<SDK::ScoreRewardBehaviour>();
    popup->ScoreText = text;
    // Has to follow the adding of the pop-up, which brings this tween along; before that there
    // would be nothing to fetch.
    auto* motion = root->GetComponent<SDK::ScoreRewardTween>();  // comes with the pop-up
    // Sideways out of the hero's column and a little up: the hero comes down behind the balloons.
    motion->Mode = SDK::ScoreRewardTween::ScoreRewardMode::DriftAway;
    motion->OffsetX = 0.9f;
    motion->OffsetY = 0.3f;
    return popup;
}

Game::CloudBehaviour* BuildCloud() {
    Entity* root = World::Current().CreateTemplate("Cloud");
    Entity* model = Child(*root, "Model");
    // The scale sits on the child, so the root that carries the cloud's behaviour keeps a scale of
    // one.
    model->GetTransform().SetLocalScale({7, 7, 7});
    AddMesh(*model, "Cloud", MakeMaterial("Cloud", {0.96f, 0.97f, 1.0f}));
    return root->AddComponent<Game::CloudBehaviour>();
}

Game::EndStarBehaviour* BuildStar() {
    Entity* root = World::Current().CreateTemplate("Star");
    Entity* model = Child(*root, "Model");
    model->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
    model->AddComponent<UprightBehaviour>();
    auto* collider = model->AddComponent<SphereCollider>();
    collider->SetIsTrigger(true);
    // Under the model's 0.7 scale this radius comes to 0.35 in the root's units.
    collider->SetRadius(0.5f);
    AddMesh(*model, "Star", MakeMaterial("Star", {1.0f, 0.8f, 0.12f}, 0.04f, 0.5f));
    auto* starModel = model->AddComponent<Game::EndStarModel>();
    auto* shake = model->AddComponent<SDK::ExplosionTween>();
    // Beside Model, so the star's scale and its upright turning do not affect the burst.
    Entity* effect = Child(*root, "Burst");
    AddBurst(*effect, {0.82f, 0.21f, 0.73f}, 20, 3.0f, 0.6f, 0.14f);
    effect->SetActive(false);
    auto* star = root->AddComponent<Game::EndStarBehaviour>();
    star->EndStarModel = starModel;
    star->ExplosionTween = shake;
    star->ParticleObject = effect;
    return star;
}

// One row of the end zone's curve table. Here height is the extent along local z, which means down
// the column, and a negative bulge pulls to the other side.
struct EndCurveShape {
    const char* name;
    float fromX, toX, height;
    int stars;
    float bulge;  // sideways pull of the handles
};

// Curves lie in the end zone's local x-z plane; local z runs down the column.
Game::EndCurve* BuildEndCurve(const EndCurveShape& shape) {
    Entity* root = World::Current().CreateTemplate(shape.name);
    Curves::CurveMath* math = Curves::CurveMath::Require(*root);
    Curves::Curve& curve = *math->GetCurve();
    float h = shape.height;
    // The two handles that face each other across the segment lean to the same side by the bulge
    // and reach 0.4 of the height toward each other. For EndCurve_S, with height 4 and bulge 1.2,
    // that is 1.6 along z and 1.2 along x. A bulge of 0 with equal ends gives a straight line.
    curve.AddPoint(curve.CreatePointFromLocalPosition({shape.fromX, 0, 0}, Curves::ControlType::BezierIndependent,
                                                      {-shape.bulge, 0, -h * 0.4f}, {shape.bulge, 0, h * 0.4f}));
    curve.AddPoint(curve.CreatePointFromLocalPosition({shape.toX, 0, h}, Curves::ControlType::BezierIndependent,
                                                      {shape.bulge, 0, -h * 0.4f}, {-shape.bulge, 0, h * 0.4f}));
    auto* end = root->AddComponent<Game::EndCurve>();
    end->CurveMath = math;
    end->StarCount = shape.stars;
    return end;
}

Game::EndBehaviour* BuildEnd() {
    Entity* root = World::Current().CreateTemplate("End");
    Entity* column = Child(*root, "Column");
    column->GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));  // local z runs down the column
    Entity* trans = Child(*column, "Curve");
    Entity* platforms = Child(*column, "Platforms");
    auto* row = platforms->AddComponent<Game::EndPlatformBehaviour>();
    const Color platformColors[] = {{0.36f, 0.72f, 0.95f}, {0.98f, 0.72f, 0.22f}, {0.93f, 0.36f, 0.42f}};
    for (int i = 0; i < 3; ++i) {
        // The index maps to x = -1, 0 and 1. With boxes one unit wide the three triggers meet edge
        // to edge, leaving no gap to fall through.
        Entity* p = Child(*platforms, "Platform_" + std::to_string(i), {static_cast<float>(i - 1), 0, 0});
        auto* box = p->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1.0f, 1.0f, 0.6f});
        Entity* model = Child(*p, "Model");
        // Cancels the column's 90 degree turn, so the mesh stands as it would directly under the
        // root.
        model->GetTransform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
        model->GetTransform().SetLocalScale({0.96f, 1.0f, 1.0f});
        AddMesh(*model, "Platform", MakeMaterial("Platform", platformColors[i], 0.0f, 0.25f));
        // Local z runs downward here, so the negative z puts the label 0.55 above the platform's
        // centre.
        Entity* label = Child(*p, "Label", {0, -0.2f, -0.55f});
        label->AddComponent<UprightBehaviour>();
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(0.45f);
        text->SetText("\u00D71");
        Entity* effect = Child(*p, "Confetti", {0, 0, -0.3f});
        AddBurst(*effect, {1.0f, 1.0f, 1.0f}, 30, 3.5f, 1.2f, 0.1f);
        effect->SetActive(false);
        auto* score = p->AddComponent<Game::EndPlatformScoreBehaviour>();
        score->ScoreText = text;
        score->ParticleObj = effect;
        // Stored from left to right, index 0 being the platform at x = -1.
        row->EndPlatformScoreBehaviours.emplace_back(score);
    }
    auto* end = root->AddComponent<Game::EndBehaviour>();
    end->Trans = &trans->GetTransform();
    end->EndPlatformTrans = &platforms->GetTransform();
    // The star becomes a separate template that the end zone refers to, not a child in its tree.
    end->EndStarTemplate = BuildStar();
    // The number of stars grows with the length: in each row it is the height plus one, from 4
    // stars on 3 units to 7 on 6.
    const EndCurveShape shapes[] = {{"EndCurve_S", -1.0f, 1.0f, 4.0f, 5, 1.2f},
                                    {"EndCurve_BackS", 1.0f, -1.0f, 5.0f, 6, 1.2f},
                                    {"EndCurve_Straight", 0.0f, 0.0f, 3.0f, 4, 0.0f},
                                    {"EndCurve_Arc", -1.1f, 1.1f, 6.0f, 7, -1.6f}};
    for (const auto& s : shapes) end->EndCurves.emplace_back(BuildEndCurve(s));
    return end;
}

}  // namespace

// Names in the order of the type table. The cluster templates are built from the same table, so an
// index here matches the same index in BalloonClusterTemplates.
const std::vector<std::string>& ClusterTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<std::string> t;
        for (const auto& type : Game::BalloonClusterTypes::c_Types) t.emplace_back(type.Name);
        return t;
    }();
    return types;
}

void BuildGameTemplates(Game::AssetTree& tree) {
    DefineLayers();
    std::vector<std::shared_ptr<Material>> colors;
    // One material per colour, shared by the balloons that have it. Editing one in place would
    // recolour them all, which is why a lit fuse swaps the material instead.
    for (size_t i = 0; i < BalloonColors().size(); ++i) colors.push_back(MakeMaterial("Balloon", BalloonColors()[i], 0.0f, 0.55f));
    auto fuse = MakeMaterial("Fuse", {1.0f, 0.36f, 0.1f}, 0.08f, 0.55f);
    auto string = MakeMaterial("String", {0.92f, 0.92f, 0.9f});
    // Lives outside the loop so the colours continue from one cluster to the next rather than
    // starting again at the first.
    size_t cursor = 0;
    // Emptied first, so building again replaces the list instead of adding a second set.
    tree.BalloonClusterTemplates.clear();
    for (const auto& type : Game::BalloonClusterTypes::c_Types)
        tree.BalloonClusterTemplates.emplace_back(BuildCluster(type, fuse, string, colors, cursor));
    tree.BombTemplate = BuildBomb();
    tree.BombParticleObj = BuildBombExplosion();
    tree.ScoreRewardTemplate = BuildScorePopup();
    tree.CloudTemplate = BuildCloud();
    tree.EndTemplate = BuildEnd();
    BuildGameSounds(tree);
}

}  // namespace Korvan::Content
