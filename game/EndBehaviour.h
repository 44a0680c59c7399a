#pragma once
// The end zone below the column: stars laid along a random end curve and the three score
// platforms ×1, ×2, ×3 in random order.
#include <vector>

#include "platform/engine/Wiring.h"
#include "essential/DelayTimer.h"
#include "kit/curve/ICurveLayout.h"
#include "platform/curve/CurveMath.h"
#include "platform/engine/Event.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {
class ExplosionTween;
}

namespace Korvan::Game {

class EndStarBehaviour;

// An end curve template: its math component and the number of stars laid along it.
class EndCurve : public Engine::Behaviour {
public:
    Engine::Ref<Curves::CurveMath> CurveMath;
    int StarCount = 6;

    // Local z of point 1 minus local z of point 0; 0 (and a report) with fewer than two points.
    float GetHeight() const;

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(CurveMath, "CurveMath");
    }

};

class EndBehaviour : public Engine::Behaviour {
public:
    static constexpr int c_CountPerFrame = 1;
    static constexpr float c_EndPlatformOffset = 1.5f;
    static constexpr float c_EndHeightOffset = 0.5f;

    Engine::Ref<EndStarBehaviour> EndStarTemplate;
    Engine::Ref<Engine::Transform> Trans;
    std::vector<Engine::Ref<EndCurve>> EndCurves;
    Engine::Ref<Engine::Transform> EndPlatformTrans;
    Engine::Ref<EndCurve> m_EndCurve;
    Engine::Ref<Curves::CurveMath> m_CurveMath;
    Engine::Event<> Destroyed;
    std::vector<Engine::Ref<EndStarBehaviour>> m_InstancesAlongMath;
    int m_StartCount = 6;
    float m_Step = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void LayAlongMath();
    void OnLayoutCompleted(std::vector<Engine::Ref<EndStarBehaviour>> instancesAlongMath);
    void SetEndPlatformPos();

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(EndStarTemplate, "EndStarTemplate");
        w.Needs(Trans, "Trans");
        w.NeedsEach(EndCurves, "EndCurves");
        w.Needs(EndPlatformTrans, "EndPlatformTrans");
    }

};

class EndPlatformScoreBehaviour;

// The row of three platforms; shuffles their multipliers when it starts.
class EndPlatformBehaviour : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<EndPlatformScoreBehaviour>> EndPlatformScoreBehaviours;
    void Start() override;
};

class EndPlatformScoreBehaviour : public Engine::Behaviour {
public:
    static constexpr float c_Duration = 0.4f;
    static constexpr float c_ParticleLifetime = 2.0f;

    Engine::Ref<Engine::Text> ScoreText;
    Engine::Ref<Engine::Entity> ParticleObj;
    Engine::Ref<Essential::DelayTimer> m_BehaviourTimer;
    int m_Score = 1;
    bool m_IsTriggerEntered = false;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void SetScore(int score);
    int Score() const { return m_Score; }
    void OnAccomplished();
    void DeactivateParticle();

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(ScoreText, "ScoreText");
        w.Needs(ParticleObj, "ParticleObj");
    }

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

// The star's model: its trigger reports the pin once, in any game state.
class EndStarModel : public Engine::Behaviour {
public:
    Engine::Event<> TriggerEntered;
    bool m_IsTriggerEntered = false;
    void OnTriggerEnter(Engine::Collider* other) override;
};

class EndStarBehaviour : public SDK::CurveLayout {
public:
    static constexpr int c_Points = 5;
    static constexpr float c_ScoreDelay = 0.2f;
    static constexpr const char* c_PopupColor = "D136BB";

    Engine::Ref<Game::EndStarModel> EndStarModel;
    Engine::Ref<SDK::ExplosionTween> ExplosionTween;
    Engine::Ref<Engine::Entity> ParticleObject;

    float Distance() const override { return m_Distance; }
    void SetDistance(float distance) override { m_Distance = distance; }

    void Awake() override;
    void Explode();
    void ShowScoreReward();

    void DeclareWiring(Engine::Wiring& w) const override {
        w.Needs(EndStarModel, "EndStarModel");
        w.Needs(ExplosionTween, "ExplosionTween");
        w.Needs(ParticleObject, "ParticleObject");
    }

private:
    void OnModelTriggerEntered();
    float m_Distance = 0;

private:
    Engine::Subscriptions m_Subscriptions;  // removed when this goes
};

}  // namespace Korvan::Game
