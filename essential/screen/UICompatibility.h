#pragma once
// The place for user-interface adaptations to the screen; none are needed yet.

namespace Korvan::Essential {

class UICompatibility {};

}  // namespace Korvan::Essential
