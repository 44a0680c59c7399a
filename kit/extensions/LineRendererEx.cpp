/*
 * Switches a line renderer on and off and gives it points; Draw does not enable it, so StartDraw
 * belongs before.
 */
#include "kit/extensions/LineRendererEx.h"

namespace Korvan::SDK::LineRendererEx {

void StartDraw(Engine::LineRenderer* lineRenderer) {
    if (lineRenderer && !lineRenderer->Enabled()) lineRenderer->SetEnabled(true);
}

void Draw(Engine::LineRenderer* lineRenderer, const std::vector<Engine::Vector3>& positions) {
    if (!lineRenderer || positions.size() < 2) return;
    lineRenderer->SetPositionCount(static_cast<int>(positions.size()));
    lineRenderer->SetPositions(positions);
}

void Draw(Engine::LineRenderer* lineRenderer, bool useWorldSpace, const std::vector<Engine::Vector3>& positions) {
    if (!lineRenderer || positions.size() < 2) return;
    // Set after the size check, so too few points leave the space unchanged.
    lineRenderer->SetUseWorldSpace(useWorldSpace);
    Draw(lineRenderer, positions);
}

void StopDraw(Engine::LineRenderer* lineRenderer) {
    if (!lineRenderer || !lineRenderer->Enabled()) return;
    lineRenderer->SetEnabled(false);
    // A later Draw that names no space then works in world space.
    lineRenderer->SetUseWorldSpace(true);
}

}  // namespace Korvan::SDK::LineRendererEx
