#pragma once

namespace Korvan::Common::Module {

class RelativePosition {
public:
    // The circles touch or overlap.
    static bool CheckCircleTouch(float x1, float y1, float r1, float x2, float y2, float r2) {
        const float dx = x1 - x2, dy = y1 - y2, r = r1 + r2;
        return dx * dx + dy * dy - r * r <= 0;
    }
};

}  // namespace Korvan::Common::Module
