#pragma once
// Entries that fall due as a rising measure (a focus's travel) passes their mark, soonest first:
// for systems that leave things off their per-frame walks until then. An entry a later one
// replaced is not searched for: it waits for its turn, when its owner sees that it is out of
// date (by the `version` it carries), or until the heap holds more than twice the live entries
// and the owner's test drops the stale ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::Engine {

class DueHeap {
public:
    struct Entry {
        double at;         // the measure at which it falls due
        uint32_t id;       // what it is for, in its owner's terms
        uint32_t version;  // which of that thing's entries this is
    };

    // Adds an entry; then, past twice `live` (plus a few), keeps only those `current` accepts.
    template <class Current>
    void Push(Entry entry, size_t live, Current&& current) {
        m_Entries.push_back(entry);
        std::push_heap(m_Entries.begin(), m_Entries.end(), Later);
        if (m_Entries.size() > 2 * live + 64) {
            std::erase_if(m_Entries, [&](const Entry& e) { return !current(e); });
            std::make_heap(m_Entries.begin(), m_Entries.end(), Later);
        }
    }
    // Takes the soonest entry due at `measure` into `out`; false when none is.
    bool PopDue(double measure, Entry& out) {
        if (m_Entries.empty() || !(m_Entries.front().at <= measure)) return false;
        out = m_Entries.front();
        std::pop_heap(m_Entries.begin(), m_Entries.end(), Later);
        m_Entries.pop_back();
        return true;
    }
    void Clear() { m_Entries.clear(); }

private:
    static bool Later(const Entry& a, const Entry& b) { return a.at > b.at; }
    std::vector<Entry> m_Entries;  // a min-heap on `at`
};

}  // namespace Korvan::Engine
