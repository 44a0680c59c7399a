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
#include <limits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Render {
class ParticleSimulation;
}

namespace Korvan::Engine {

// One particle as readers see it (ParticleSystem::particle); the system keeps them in lanes.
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
    void Clear();
    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    // Not playing and no particle left.
    bool isStopped() const { return !m_Playing && m_Count == 0; }
    // Seconds into the current cycle.
    float time() const { return m_Time; }
    int particleCount() const { return m_Count; }
    // The living particle at `index` (0 <= index < particleCount()), the oldest first.
    Particle particle(int index) const;

    // Advances the effect by `dt` seconds (ParticleSimulation calls it each frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Four particles side by side, one array per field, so a step moves them with one vector
    // operation per field, each particle through the same float operations as one at a time.
    // A lane without a particle holds one that never dies and has no velocity; the step ages it
    // too (gravity pulls it), which costs less than telling the lanes apart.
    struct alignas(16) Lanes {
        static constexpr float c_Endless = std::numeric_limits<float>::infinity();
        float px[4] = {}, py[4] = {}, pz[4] = {};
        float vx[4] = {}, vy[4] = {}, vz[4] = {};
        float age[4] = {};
        float lifetime[4] = {c_Endless, c_Endless, c_Endless, c_Endless};
        float size[4] = {};
        Color color[4] = {};
    };

    void Emit(int count);
    bool Dead(int index) const;
    void Place(int index, const Particle& p);
    // Drops the `dead` particles that reached their lifetime, keeping the others in order.
    void RemoveDead(int dead);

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
    // Particle i in slot m_Head + i, slot s being lane s % 4 of m_Lanes[s / 4]; the slots before
    // the head (less than four) are lanes without a particle.
    std::vector<Lanes> m_Lanes;
    int m_Head = 0;
    int m_Count = 0;
    uint64_t m_SimulationOrder = 0;  // place in the world's ParticleSimulation; 0 until first enabled
    friend class Render::ParticleSimulation;
};

}  // namespace Korvan::Engine
