#pragma once
// Everything the game knows about each cluster type, in one table: the balloon layout its
// template is built with, the radius placement keeps inside the play column, whether it may
// spin and the scale of the bomb it may get. Templates and cluster configuration both read it.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Korvan::Game {

enum class BalloonLayoutShape {
    Single,       // one balloon at the centre
    Ring,         // Count balloons evenly on a circle of radius Size, the first at PhaseDegrees
    CentredRing,  // one balloon at the centre, then a Ring
    Grid,         // Count columns by Rows rows, Size apart, row by row from the top left
};

// Where a template's balloons sit, in the cluster's local x-y plane at scale 1.
struct BalloonLayout {
    BalloonLayoutShape Shape = BalloonLayoutShape::Single;
    int Count = 1;
    float Size = 0;
    float PhaseDegrees = 90;
    int Rows = 1;
};

struct BalloonClusterType {
    std::string_view Name;  // the template is named "BalloonCluster_" + Name
    float Radius;           // the cluster's radius at scale 1, balloons included
    float BalloonRadius;
    BalloonLayout Layout;
    bool MayRotate;
    std::optional<float> BombScale;  // none: never gets a bomb
};

class BalloonClusterTypes {
public:
    // Spinning and bombs start at these level indices, for every type.
    static constexpr int c_FirstRotationLevelIndex = 5;
    static constexpr int c_FirstBombLevelIndex = 7;

    // In the order the templates are built and drawn from.
    static constexpr std::array<BalloonClusterType, 12> c_Types{{
        {"1", 0.5f, 0.5f, {}, true, std::nullopt},
        {"3", 1.44f, 0.6f, {.Shape = BalloonLayoutShape::Ring, .Count = 3, .Size = 0.82f}, true, 0.9f},
        {"3_1", 0.75f, 0.34f, {.Shape = BalloonLayoutShape::Ring, .Count = 3, .Size = 0.4f}, true, 0.55f},
        {"4", 1.15f, 0.45f, {.Shape = BalloonLayoutShape::Ring, .Count = 4, .Size = 0.68f, .PhaseDegrees = 45}, true, 0.55f},
        {"5", 0.81f, 0.3f, {.Shape = BalloonLayoutShape::CentredRing, .Count = 4, .Size = 0.5f}, false, std::nullopt},
        {"5_1", 0.65f, 0.24f, {.Shape = BalloonLayoutShape::Ring, .Count = 5, .Size = 0.4f}, true, std::nullopt},
        {"6", 0.85f, 0.28f, {.Shape = BalloonLayoutShape::Ring, .Count = 6, .Size = 0.56f}, true, std::nullopt},
        {"6_1", 0.9f, 0.3f, {.Shape = BalloonLayoutShape::CentredRing, .Count = 5, .Size = 0.58f}, true, 0.52f},
        {"6_2", 0.85f, 0.26f, {.Shape = BalloonLayoutShape::Grid, .Count = 3, .Size = 0.52f, .Rows = 2}, false, std::nullopt},
        {"6_3", 1.2f, 0.42f, {.Shape = BalloonLayoutShape::Ring, .Count = 6, .Size = 0.76f}, true, 0.6f},
        {"8", 0.725f, 0.19f, {.Shape = BalloonLayoutShape::Ring, .Count = 8, .Size = 0.52f}, true, 0.35f},
        {"9", 0.75f, 0.2f, {.Shape = BalloonLayoutShape::Grid, .Count = 3, .Size = 0.37f, .Rows = 3}, true, 0.43f},
    }};

    // The type of that name, or none.
    static const BalloonClusterType* Find(std::string_view name);
    // The balloon centres of a layout, in the template's balloon order.
    static std::vector<Engine::Vector2> Centres(const BalloonLayout& layout);
};

}  // namespace Korvan::Game
