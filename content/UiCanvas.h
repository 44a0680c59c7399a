#pragma once
// The user interface on the View: the score label, the level label, the slide hint (Ready),
// the win panel (Accomplished), the loss panel (Over), the restart button (both) and the sound
// and haptics switches.
#include "platform/engine/Entity.h"

namespace Korvan::Content {
void BuildUiCanvas(Engine::Entity& view);
}
