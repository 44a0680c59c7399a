#pragma once
// Small dense ids per type, and the answers to "is a component of this exact type a T?".
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::Engine {

namespace detail {
// A small dense id per type, so a world finds its context objects, systems and components by index.
size_t NextTypeSlot();
template <class T>
inline const size_t c_TypeSlot = NextTypeSlot();
// One byte per type whose address names the type: a link-time constant, so comparing with it
// needs no load (a slot is a number made at start-up, read from memory each time).
template <class T>
inline constexpr char c_TypeTag = 0;
}  // namespace detail

// Whether a component whose exact type has slot `have` converts to the asked type of slot `want`.
// Each pair is learnt once from a dynamic_cast on a real object and kept by the world, so look-ups
// that go through base classes cost two loads instead of an RTTI walk.
class ComponentTypeMatches {
public:
    // `probe` answers the question by a dynamic_cast when the pair has not been seen yet.
    template <class Probe>
    bool Matches(size_t have, size_t want, Probe&& probe) {
        if (want < m_ByWanted.size()) {
            const std::vector<uint8_t>& row = m_ByWanted[want];
            if (have < row.size() && row[have] != c_Unknown) return row[have] == c_Yes;
        }
        const bool yes = probe();
        Learn(have, want, yes);
        return yes;
    }

private:
    static constexpr uint8_t c_Unknown = 0, c_Yes = 1, c_No = 2;
    void Learn(size_t have, size_t want, bool yes) {
        if (want >= m_ByWanted.size()) m_ByWanted.resize(want + 1);
        std::vector<uint8_t>& row = m_ByWanted[want];
        if (have >= row.size()) row.resize(have + 1, c_Unknown);
        row[have] = yes ? c_Yes : c_No;
    }
    std::vector<std::vector<uint8_t>> m_ByWanted;  // [asked type][exact type]
};

}  // namespace Korvan::Engine
