/*
 * Gives layers 8 and 9 their names in the engine's layer table.
 */
#include "content/Layers.h"

#include "platform/engine/Layers.h"

namespace Korvan::Content {
void DefineLayers() {
    Engine::LayerMask::SetLayerName(c_PinLayer, "Pin");
    Engine::LayerMask::SetLayerName(c_BalloonModelLayer, "BalloonModel");
}
}  // namespace Korvan::Content
