/*
 * Turns the cluster type table into things other code can use: a lookup by name and the list of
 * balloon centres for a layout. Centres chooses by shape between a lone centre point and the
 * helpers AddRing and AddGrid, which append to the vector it returns. The table itself is checked
 * while compiling, so a bad entry stops the build instead of showing up in a level.
 */
#include "game/BalloonClusterTypes.h"

#include <algorithm>
#include <cmath>

namespace Korvan::Game {

namespace {

using Engine::Vector2;

constexpr bool WellFormed(const BalloonClusterType& t) {
    const BalloonLayout& l = t.Layout;
    // Centres reads Rows for a Grid alone and ignores Count for a Single, so a value other than 1
    // there would have no effect and is refused.
    const bool layout = l.Count >= 1 && l.Rows >= 1 && l.Size >= 0 &&
                        (l.Shape == BalloonLayoutShape::Grid || l.Rows == 1) &&
                        (l.Shape != BalloonLayoutShape::Single || l.Count == 1);
    return !t.Name.empty() && t.Radius > 0 && t.BalloonRadius > 0 && layout &&
           (!t.BombScale || (*t.BombScale > 0 && *t.BombScale <= 1));
}

constexpr bool TableIsSound() {
    const auto& types = BalloonClusterTypes::c_Types;
    for (size_t i = 0; i < types.size(); ++i) {
        if (!WellFormed(types[i])) return false;
        // Comparing with earlier entries covers each pair once. Find returns the first match, so a
        // repeated name would hide the later entry.
        for (size_t j = 0; j < i; ++j)
            if (types[j].Name == types[i].Name) return false;
    }
    return true;
}
static_assert(TableIsSound(), "every cluster type needs a unique name, positive radii, a layout of at least one "
                              "balloon and a bomb scale in (0, 1] or none");

void AddRing(std::vector<Vector2>& out, int n, float radius, float phaseDegrees) {
    for (int i = 0; i < n; ++i) {
        // Count 4 with phase 45 gives 45, 135, 225 and 315 degrees; i stops at n - 1, so the first
        // balloon is not repeated at 360.
        float a = (phaseDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * Engine::Mathf::Deg2Rad;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
}

void AddGrid(std::vector<Vector2>& out, int cols, int rows, float spacing) {
    // The grid is centred on the origin. Three columns by two rows at spacing 0.52 give x of
    // -0.52, 0 and 0.52, and y of 0.26 for the first row, then -0.26.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.push_back({(static_cast<float>(c) - static_cast<float>(cols - 1) / 2) * spacing,
                           (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * spacing});
}

}  // namespace

const BalloonClusterType* BalloonClusterTypes::Find(std::string_view name) {
    auto it = std::ranges::find(c_Types, name, &BalloonClusterType::Name);
    // The pointer leads into the static table, so it stays valid and the caller does not own it.
    return it == c_Types.end() ? nullptr : &*it;
}

std::vector<Vector2> BalloonClusterTypes::Centres(const BalloonLayout& layout) {
    std::vector<Vector2> out;
    switch (layout.Shape) {
        case BalloonLayoutShape::Single:
            out.push_back({0, 0});
            break;
        case BalloonLayoutShape::CentredRing:
            out.push_back({0, 0});
            AddRing(out, layout.Count, layout.Size, layout.PhaseDegrees);
            break;
        case BalloonLayoutShape::Ring:
            AddRing(out, layout.Count, layout.Size, layout.PhaseDegrees);
            break;
        case BalloonLayoutShape::Grid:
            AddGrid(out, layout.Count, layout.Rows, layout.Size);
            break;
    }
    return out;
}

}  // namespace Korvan::Game
