#include "content/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/BobBehaviour.h"
#include "content/LevelAssets.h"
#include "content/ReachBehaviour.h"
#include "content/Layers.h"
#include "content/TextWrap.h"
#include "content/SceneBuilding.h"
#include "essential/input/SlideBehaviour.h"
#include "essential/screen/CameraCompatibilityBehaviour.h"
#include "game/Clouds.h"
#include "game/Clusters.h"
#include "game/PinBehaviour.h"
#include "kit/camera/CameraMovementTween.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Focus.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkyGradient.h"

namespace Korvan::Content {

using namespace Engine;

namespace {
constexpr float c_HeroStartY = 2.5f;
constexpr float c_PinBelowHero = 1.0f;  // the platforms lie this far below the end of the descent
// Balloons further than this from the pin (or from anything thrown) stay out of the physics
// world's broad phase. The pin moves at most 3 units in a step (one slide across the column);
// thrown balloons far less.
constexpr float c_PhysicsFarMargin = 4.0f;
// Added around the camera's view in the world's focus.
constexpr float c_ViewFocusMargin = 0.5f;
// The error text of a refused level: the height of the view at its distance (60° at 8.5 units),
// and a character's mean width in DejaVu Sans Bold per unit of line height.
constexpr float c_ErrorViewHeight = 9.8f;
constexpr float c_ErrorCharWidth = 0.66f;
}  // namespace

namespace {
// A round-bodied character with a head and eyes (facing the camera, at -z), its arms reaching
// down to the pin's head. Visual only: `model` carries no collider.
void BuildHeroLook(Entity& model, Transform& pinHead) {
    const auto skin = MakeMaterial("Hero", {0.95f, 0.55f, 0.25f}, 0.0f, 0.15f);
    Entity* body = Child(model, "Body");
    body->GetTransform().SetLocalScale({0.8f, 0.62f, 0.8f});
    AddMesh(*body, "Hero", skin);
    Entity* head = Child(model, "Head", {0, 0.46f, 0});
    head->AddComponent<BobBehaviour>();
    Entity* face = Child(*head, "Face");
    face->GetTransform().SetLocalScale(Vector3::One() * 0.46f);
    AddMesh(*face, "Sphere", MakeMaterial("HeroHead", {1.0f, 0.78f, 0.55f}, 0.0f, 0.2f));
    const auto white = MakeMaterial("HeroEye", {0.98f, 0.98f, 0.98f}, 0.0f, 0.4f);
    const auto pupil = MakeMaterial("HeroPupil", {0.08f, 0.08f, 0.12f}, 0.0f, 0.6f);
    for (float side : {-1.0f, 1.0f}) {
        Entity* eye = Child(*head, side < 0 ? "EyeLeft" : "EyeRight", {side * 0.09f, 0.03f, -0.18f});
        eye->GetTransform().SetLocalScale(Vector3::One() * 0.12f);
        AddMesh(*eye, "Sphere", white);
        Entity* dot = Child(*head, side < 0 ? "PupilLeft" : "PupilRight", {side * 0.09f, 0.03f, -0.235f});
        dot->GetTransform().SetLocalScale(Vector3::One() * 0.06f);
        AddMesh(*dot, "Sphere", pupil);
    }
    // Arms from the shoulders to the hands around the pin's head, which slides sideways.
    for (float side : {-1.0f, 1.0f}) {
        Entity* arm = Child(model, side < 0 ? "ArmLeft" : "ArmRight");
        AddMesh(*arm, "Cylinder", skin);
        Entity* fist = Child(model, side < 0 ? "HandLeft" : "HandRight");
        fist->GetTransform().SetLocalScale(Vector3::One() * 0.11f);
        AddMesh(*fist, "Sphere", skin);
        auto* reach = arm->AddComponent<ReachBehaviour>();
        reach->Target = &pinHead;
        reach->Hand = &fist->GetTransform();
        reach->Shoulder = {side * 0.16f, 0.14f, -0.12f};
        reach->LateUpdate();  // in place from the first frame
    }
}
}  // namespace

void BuildHeroRig() {
    Entity* hero = Entity::Create("Hero");
    hero->GetTransform().SetPosition({0, c_HeroStartY, 0});
    hero->AddComponent<Game::HeroBehaviour>();
    Entity* model = Child(*hero, "HeroModel", {0, 0.1f, 0});

    Entity* pin = Child(*hero, "Pin", {0, -c_PinBelowHero, 0});
    pin->SetLayer(c_PinLayer);
    auto* body = pin->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    pin->AddComponent<SphereCollider>()->SetRadius(0.18f);
    pin->GetWorld().System<PhysicsWorld>().SetFarMargin(c_PhysicsFarMargin);
    Entity* needle = Child(*pin, "Needle");
    needle->GetTransform().SetLocalScale({0.5f, 0.9f, 0.5f});
    AddMesh(*needle, "Needle", MakeMaterial("Pin", {0.8f, 0.82f, 0.86f}, 0.0f, 0.8f));
    Entity* pinHead = Child(*pin, "PinHead", {0, 0.42f, 0});
    pinHead->GetTransform().SetLocalScale(Vector3::One() * 0.2f);
    AddMesh(*pinHead, "Sphere", MakeMaterial("PinHead", {0.9f, 0.16f, 0.22f}, 0.0f, 0.6f));
    BuildHeroLook(*model, pinHead->GetTransform());
    auto* slide = pin->AddComponent<Essential::SlideBehaviour>();
    auto* steer = pin->AddComponent<Game::PinBehaviour>();
    steer->SlideBehaviour = slide;

    Entity* rig = Child(*hero, "CameraRig", {0, -2.0f, 0});
    auto* moves = rig->AddComponent<SDK::CameraMovementTween>();
    SDK::CameraMovementStage descent(1.2f), closing(3.0f);
    descent.Position = {0, -3.0f, 0};
    descent.Ease = Tween::Ease::OutQuad;
    closing.Position = {0, -1.4f, -2.5f};
    closing.Ease = Tween::Ease::InOutSine;
    moves->Stages = {descent, closing};
    Entity* cameraEntity = Child(*rig, "Main Camera", {0, 0, -8.5f});
    cameraEntity->SetTag("MainCamera");
    auto* camera = cameraEntity->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    // What the camera sees must be exact: work that waits while far (the spin of a cluster out
    // of sight and out of the pin's reach) catches up before it shows.
    Focus::Of(cameraEntity->GetWorld()).AddView(*camera, c_ViewFocusMargin);
    camera->SetBackgroundColor({0.55f, 0.80f, 0.98f, 1});
    auto* sky = cameraEntity->AddComponent<Render::SkyGradient>();
    sky->top = {0.33f, 0.6f, 0.93f, 1};
    sky->bottom = {0.78f, 0.91f, 1.0f, 1};
    cameraEntity->AddComponent<Game::CameraBehaviour>();
    cameraEntity->AddComponent<SDK::CameraCompatibilityBehaviour>();  // a wider view on narrow phones
}

namespace {
void BuildLevelError(int levelIndex, const std::string& why, const LevelAssetError* refusal) {
    // World text draws one line per Text: the message is wrapped to the screen's width, the
    // file's name on a line of its own, then what is wrong, then the folder it is in.
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    const float width = c_ErrorViewHeight * aspect * 0.88f;  // world units across, with a margin
    struct Block {
        std::string text;
        float size;
        Color color;
    };
    std::vector<Block> blocks{{"Level " + std::to_string(levelIndex) + " cannot be played", 0.3f, {1, 0.35f, 0.3f, 1}}};
    if (refusal && !refusal->file.empty()) {
        blocks.push_back({refusal->file.filename().string(), 0.26f, {1, 0.92f, 0.4f, 1}});
        blocks.push_back({refusal->detail, 0.2f, {1, 1, 1, 1}});
        blocks.push_back({"in " + refusal->file.parent_path().string(), 0.16f, {0.9f, 0.9f, 0.95f, 1}});
    } else {
        blocks.push_back({why, 0.2f, {1, 1, 1, 1}});
    }
    Entity* error = Entity::Create("LevelError");
    error->GetTransform().SetPosition({0, 0, 0});
    float y = 0;
    for (const Block& block : blocks) {
        const auto columns = static_cast<size_t>(std::max(8.0f, width / (block.size * c_ErrorCharWidth)));
        for (const std::string& line : WrapText(block.text, columns)) {
            Entity* row = Child(*error, "Line", {0, y, 0});
            auto* text = row->AddComponent<Text>();
            text->SetText(line);
            text->SetFontSize(block.size);
            text->SetColor(block.color);
            y -= block.size * 1.25f;
        }
        y -= block.size * 0.4f;
    }
    // Centred on the spot the camera looks at.
    for (Transform* row : error->GetTransform().Children()) row->SetLocalPosition(row->LocalPosition() + Vector3{0, -y / 2, 0});
}
}  // namespace

void BuildLevelScene(int levelIndex) {
    std::shared_ptr<Game::LevelSettingAsset> asset = LevelLibrary::Singleton().Get(levelIndex);
    if (asset) {
        Entity::Create("Clusters")->AddComponent<Game::Clusters>()->m_LevelSettingAsset = std::move(asset);
    } else {
        // The level's file was refused: say so where the player looks, and play nothing.
        std::string why = LevelLibrary::Singleton().Error(levelIndex);
        Debug::LogError("level " + std::to_string(levelIndex) + " cannot be played: " + why);
        BuildLevelError(levelIndex, why, LevelLibrary::Singleton().Refusal(levelIndex));
    }
    Entity* clouds = Entity::Create("Clouds");
    clouds->GetTransform().SetPosition({0, 0, 14});
    clouds->AddComponent<Game::Clouds>();
    BuildHeroRig();
}

}  // namespace Korvan::Content
