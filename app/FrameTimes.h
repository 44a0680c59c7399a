#pragma once
// The last frame times in a fixed ring, for the scene inspector's graph: recording one is a
// store, with no allocation, so it runs whether the inspector is open or not.
#include <array>
#include <cstddef>

namespace Korvan::App {

class FrameTimes {
public:
    static constexpr size_t c_Capacity = 240;  // four seconds at 60 frames/s

    void Add(float seconds) {
        m_Ring[m_Next] = seconds * 1000.0f;
        m_Next = (m_Next + 1) % c_Capacity;
        if (m_Count < c_Capacity) ++m_Count;
    }
    // Milliseconds, oldest first from Offset() on, wrapping (as ImGui::PlotLines reads a ring).
    const float* Data() const { return m_Ring.data(); }
    size_t Size() const { return m_Count; }
    size_t Offset() const { return m_Count < c_Capacity ? 0 : m_Next; }
    float MeanMs() const;
    float MaxMs() const;

private:
    std::array<float, c_Capacity> m_Ring{};
    size_t m_Next = 0;
    size_t m_Count = 0;
};

inline float FrameTimes::MeanMs() const {
    float sum = 0;
    for (size_t i = 0; i < m_Count; ++i) sum += m_Ring[i];
    return m_Count ? sum / static_cast<float>(m_Count) : 0.0f;
}
inline float FrameTimes::MaxMs() const {
    float most = 0;
    for (size_t i = 0; i < m_Count; ++i) most = m_Ring[i] > most ? m_Ring[i] : most;
    return most;
}

}  // namespace Korvan::App
