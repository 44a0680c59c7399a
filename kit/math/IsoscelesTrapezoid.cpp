/*
 * Finds the horizontal extent of a trapezoid at a given height and draws random points from it.
 * GetPoint draws a height, GetRandomValueAlongLeg gets the two leg positions there from
 * GetMinMaxAlongLeg, and x is drawn between them. The corners go clockwise from the top left in
 * each call.
 */
#include "kit/math/IsoscelesTrapezoid.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"

namespace Korvan::Module {
namespace {
using Engine::Debug;
using Engine::Vector3;

// The level and z checks compare floats exactly, so corners computed separately can fail them
// through rounding alone.
void AssertShape(Vector3 tl, Vector3 tr, Vector3 br, Vector3 bl) {
    Debug::Assert(tl.x < tr.x && tl.y == tr.y, "IsoscelesTrapezoid: the top edge must run left to right, level.");
    Debug::Assert(bl.y < tl.y, "IsoscelesTrapezoid: the bottom edge must lie below the top edge.");
    Debug::Assert(bl.x < br.x && bl.y == br.y, "IsoscelesTrapezoid: the bottom edge must run left to right, level.");
    Debug::Assert(tl.z == tr.z && tr.z == br.z && br.z == bl.z, "IsoscelesTrapezoid: all corners must share one z.");
}
void AssertHeight(Vector3 tl, Vector3 bl, float y) {
    Debug::Assert(bl.y <= y && y <= tl.y, "IsoscelesTrapezoid: y must lie between the bottom and the top edge.");
}
}  // namespace

bool IsoscelesTrapezoid::GetMinMaxAlongLeg(Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Vector3 bottomLeft,
                                           float y, float& xMin, float& xMax) {
    xMin = xMax = 0;
    AssertHeight(topLeft, bottomLeft, y);
    AssertShape(topLeft, topRight, bottomRight, bottomLeft);
    // t is 0 at the top edge and 1 at the bottom. With a top from x = 2 to 4, a bottom from 0 to 6
    // and y halfway, t = 0.5 and the range is 1 to 5.
    const float t = (topLeft.y - y) / (topLeft.y - bottomLeft.y);
    xMin = topLeft.x + t * (bottomLeft.x - topLeft.x);
    xMax = topRight.x + t * (bottomRight.x - topRight.x);
    return true;
}

float IsoscelesTrapezoid::GetRandomValueAlongLeg(Vector3 topLeft, Vector3 topRight, Vector3 bottomRight,
                                                 Vector3 bottomLeft, float y) {
    float xMin = 0, xMax = 0;
    GetMinMaxAlongLeg(topLeft, topRight, bottomRight, bottomLeft, y, xMin, xMax);
    return Engine::Random::Range(xMin, xMax);
}

Vector3 IsoscelesTrapezoid::GetPoint(Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Vector3 bottomLeft) {
    AssertShape(topLeft, topRight, bottomRight, bottomLeft);
    // The height is drawn without regard to the width there, so points lie denser towards the
    // shorter edge.
    const float y = Engine::Random::Range(bottomLeft.y, topLeft.y);
    const float x = GetRandomValueAlongLeg(topLeft, topRight, bottomRight, bottomLeft, y);
    return {x, y, topLeft.z};
}

}  // namespace Korvan::Module
