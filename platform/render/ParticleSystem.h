#pragma once
// A particle effect: simple CPU particles emitted from the entity's position, simulated each
// frame by ParticleSimulation (no GL needed, so headless worlds run effects too; the Renderer
// draws them as camera-facing billboards).
//
// One cycle lasts `duration` seconds of game time: `emissionCount` particles burst at the start
// of each cycle and `emissionRate` per second follow during it. A looping system starts a new
// cycle at the end of each; otherwise it stops emitting and isPlaying turns false once its last
// particle has died. Stop() ends emission at once (isPlaying false); the particles alive fade
// out unless it is told to clear them. Directions and speeds come from the engine's Random.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Render {
class ParticleSimulation;
}

namespace Korvan::Engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
};

class ParticleSystem : public Behaviour {
public:
    // --- main module ------------------------------------------------------------------
    float duration() const { return m_Duration; }
    void SetDuration(float seconds) { m_Duration = seconds > 0 ? seconds : 0.0001f; }
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    // Plays when the component becomes enabled (default true).
    bool playOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool b) { m_PlayOnAwake = b; }
    float startLifetime() const { return m_StartLifetime; }
    void SetStartLifetime(float s) { m_StartLifetime = s; }
    float startSpeed() const { return m_StartSpeed; }
    void SetStartSpeed(float s) { m_StartSpeed = s; }
    float startSize() const { return m_StartSize; }
    void SetStartSize(float s) { m_StartSize = s; }
    Color startColor() const { return m_StartColor; }
    void SetStartColor(Color c) { m_StartColor = c; }
    // Multiplies a downward gravity of 9.81 units/s^2.
    float gravityModifier() const { return m_Gravity; }
    void SetGravityModifier(float g) { m_Gravity = g; }
    int maxParticles() const { return m_MaxParticles; }
    void SetMaxParticles(int n) { m_MaxParticles = n > 0 ? n : 0; }

    // --- emission and shape -------------------------------------------------------------
    int emissionCount() const { return m_EmissionCount; }
    void SetEmissionCount(int n) { m_EmissionCount = n > 0 ? n : 0; }
    float emissionRate() const { return m_EmissionRate; }
    void SetEmissionRate(float perSecond) { m_EmissionRate = perSecond > 0 ? perSecond : 0; }
    // Particles start inside a sphere of this radius around the entity.
    float shapeRadius() const { return m_ShapeRadius; }
    void SetShapeRadius(float r) { m_ShapeRadius = r > 0 ? r : 0; }

    // --- playback -----------------------------------------------------------------------
    // Starts from the beginning of a cycle (a system that is playing restarts).
    void Play();
    // Ends emission; with `clear` the living particles go at once.
    void Stop(bool clear = false);
    void Clear() { m_Particles.clear(); }
    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    // Not playing and no particle left.
    bool isStopped() const { return !m_Playing && m_Particles.empty(); }
    // Seconds into the current cycle.
    float time() const { return m_Time; }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }

    // Advances the effect by `dt` seconds (ParticleSimulation calls it each frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);

    float m_Duration = 1.0f;
    bool m_Loop = false;
    bool m_PlayOnAwake = true;
    float m_StartLifetime = 1.0f;
    float m_StartSpeed = 2.0f;
    float m_StartSize = 0.2f;
    Color m_StartColor = Color::White();
    float m_Gravity = 0.0f;
    int m_MaxParticles = 200;
    int m_EmissionCount = 10;
    float m_EmissionRate = 0.0f;
    float m_ShapeRadius = 0.0f;

    bool m_Playing = false;
    bool m_Emitting = false;
    bool m_BurstPending = false;
    float m_Time = 0;
    float m_RateCarry = 0;  // fraction of a particle owed by the rate
    std::vector<Particle> m_Particles;
    uint64_t m_SimulationOrder = 0;  // place in the world's ParticleSimulation; 0 until first enabled
    friend class Render::ParticleSimulation;
};

}  // namespace Korvan::Engine
