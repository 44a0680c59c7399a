/*
 * Reads and writes single points of the line, with CheckIndex throwing before the vector is
 * touched.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/engine/Exception.h"

namespace Korvan::Engine {

void LineRenderer::CheckIndex(int index) const {
    // An empty line rejects even index 0. Negatives must stop here, because the callers' cast to
    // size_t would make them huge.
    if (index < 0 || index >= positionCount())
        throw ArgumentException("Line point " + std::to_string(index) + " is outside the " + std::to_string(positionCount()) +
                                    " points of the line",
                                "index");
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index);
    return m_Positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    CheckIndex(index);
    m_Positions[static_cast<size_t>(index)] = position;
}

}  // namespace Korvan::Engine
