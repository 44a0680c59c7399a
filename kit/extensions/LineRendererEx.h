#pragma once
// Line-renderer extensions: start, draw and stop a line. A missing line renderer is left alone.
#include <vector>

#include "platform/render/LineRenderer.h"

namespace Korvan::SDK::LineRendererEx {

// Enables the line renderer when it is disabled.
void StartDraw(Engine::LineRenderer* lineRenderer);
// With at least two positions: the point count, then the positions; otherwise nothing.
void Draw(Engine::LineRenderer* lineRenderer, const std::vector<Engine::Vector3>& positions);
// With at least two positions: world-space use, then Draw.
void Draw(Engine::LineRenderer* lineRenderer, bool useWorldSpace, const std::vector<Engine::Vector3>& positions);
// When enabled: disables it and turns world-space use back on.
void StopDraw(Engine::LineRenderer* lineRenderer);

}  // namespace Korvan::SDK::LineRendererEx
