/*
 * Lays clouds one after another, each lower than the one before, until one reaches the depth of
 * the cluster column. Start launches the LayClouds routine, which clones the template once per
 * frame and leaves the placing to CloudBehaviour::Lay. The depth comes from a cluster count kept
 * per world, which Clusters::Init writes and which must be set before the routine begins.
 */
#include "game/Clouds.h"

#include "essential/Analytics.h"
#include "game/AssetTree.h"
#include "kit/extensions/TransformEx.h"
#include "kit/math/CommonRandom.h"
#include "platform/engine/Random.h"

namespace Korvan::Game {

namespace {
struct ClusterCount {
    int value = 1;
};
}  // namespace

// Returned by reference so that Clusters::Init can assign it; a world where nobody has done so
// reads 1.
int& Clouds::s_BalloonClusterCount() { return Engine::World::Current().Context<ClusterCount>().value; }

using Essential::Analytics;

void Clouds::Start() {
    Analytics::Guarded([&] { StartRoutine(LayClouds()); });
}

Engine::Routine Clouds::LayClouds() {
    // Ten clusters give 10 * -3.75 = -37.5. The count is read once, so a later change does not
    // move the limit.
    const float depthLimit = static_cast<float>(s_BalloonClusterCount()) * -c_DropPerCluster;
    while (true) {
        // Declared inside the loop so that a failed pass leaves null here and not the previous
        // cloud.
        CloudBehaviour* cloud = nullptr;
        Analytics::Guarded([&] {
            CloudBehaviour& tpl = AssetTree::Require(AssetTree::Tree().CloudTemplate, "CloudTemplate");
            cloud = Engine::Instantiate(tpl);
            cloud->Lay(GetTransform(), m_PreCloudBehaviour.Get());
            m_PreCloudBehaviour = cloud;
        });
        if (!cloud) co_return;  // no template: nothing to lay
        co_await Engine::NextFrame{};
        // The negated comparison also ends the loop if the height is NaN.
        if (!(cloud->GetTransform().Position().y > depthLimit)) break;
    }
    co_await Engine::NextFrame{};
}

void CloudBehaviour::Lay(Engine::Transform& cloudsTrans, CloudBehaviour* pre) {
    Analytics::Guarded([&] {
        Engine::Transform& t = GetTransform();
        t.SetParent(&cloudsTrans);
        SDK::TransformEx::Reset(&t);
        Engine::Vector3 p = t.Position();
        float y = p.y, z = p.z;
        // The first cloud has no predecessor and keeps the height it has after the reset; a later
        // one hangs 5 to 10 below the one before.
        if (pre) {
            y = pre->GetTransform().Position().y - Engine::Random::Range(c_MinYDistance, c_MaxYDistance);
            z = pre->GetTransform().Position().z;
        }
        float x = Engine::Random::Range(c_MinX, c_MaxX) * static_cast<float>(Common::Module::Random::Sign());
        t.SetPosition({x, y, z});
        SDK::TransformEx::SetLocalPosZ(&t, Engine::Random::Range(c_MinZ, c_MaxZ));
        t.SetRotation(Engine::Quaternion::Euler(0, Engine::Random::Range(0.0f, 360.0f), 0));
        SDK::TransformEx::SetScale(&t, Engine::Random::Range(0.5f, 1.0f));
    });
}

}  // namespace Korvan::Game
