#pragma once
// The handle point of a spline node, from the points around it.
#include "platform/engine/Math.h"

namespace Korvan::SDK {

class SplineNodeDirection {
public:
    static constexpr float c_LineSegmentDirectionLength = 0.001f;

    // A short handle toward the next point: the curve to it is a straight line.
    static Engine::Vector3 FromLineSegmentPoint(Engine::Vector3 position, Engine::Vector3 nextPosition) {
        return position + (nextPosition - position).Normalized() * c_LineSegmentDirectionLength;
    }
    // A short handle parallel to the chord from the previous to the next corner.
    static Engine::Vector3 FromRegularPolygonPoint(Engine::Vector3 position, Engine::Vector3 previousPosition,
                                                   Engine::Vector3 nextPosition) {
        return position + (nextPosition - previousPosition).Normalized() * c_LineSegmentDirectionLength;
    }
    // Half the span between the two handle ends, from the point: for a symmetric point the end of
    // its second handle.
    static Engine::Vector3 FromBezierControlPoint(Engine::Vector3 pos, Engine::Vector3 firstControlWorldPos,
                                                  Engine::Vector3 secondControlWorldPos) {
        const Engine::Vector3 d = secondControlWorldPos - firstControlWorldPos;
        return pos + d.Normalized() * (d.Magnitude() * 0.5f);
    }
};

}  // namespace Korvan::SDK
