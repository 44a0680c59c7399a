#pragma once
// Scenery: clouds on both sides of the play column down to the depth of the cluster column, and
// marker components for the level's decoration.
#include "kit/curve/ICurveLayout.h"
#include "platform/engine/World.h"

namespace Korvan::Game {

class CloudBehaviour;

class Clouds : public Engine::Behaviour {
public:
    static constexpr float c_DropPerCluster = 3.75f;
    // The number of clusters of the level being built (the world's own).
    static int& s_BalloonClusterCount();

    Engine::Ref<CloudBehaviour> m_PreCloudBehaviour;

    void Start() override;

private:
    Engine::Routine LayClouds();
};

class CloudBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_MinX = 7, c_MaxX = 17;
    static constexpr float c_MinZ = -2, c_MaxZ = 2;
    static constexpr float c_MinYDistance = 5, c_MaxYDistance = 10;

    void Lay(Engine::Transform& cloudsTrans, CloudBehaviour* preCloudBehaviour);
};

// A brick of a wall laid along a curve; it keeps the distance it was laid at.
class BrickBehaviour : public SDK::CurveLayout {
public:
    float Distance() const override { return m_Distance; }
    void SetDistance(float distance) override { m_Distance = distance; }

private:
    float m_Distance = 0;
};

class FenceBehaviour : public Engine::Behaviour {};
class FenceSegmentBehaviour : public Engine::Behaviour {};
class FencesBehaviour : public Engine::Behaviour {};
class FlowerbedBehaviour : public Engine::Behaviour {};
class PlantBehaviour : public Engine::Behaviour {};
class PlantModelBehaviour : public Engine::Behaviour {};
class WateringCanBehaviour : public Engine::Behaviour {};

}  // namespace Korvan::Game
