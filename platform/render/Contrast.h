#pragma once
// Legibility arithmetic on colours, as the web's accessibility guidelines define it: relative
// luminance of an sRGB colour and the contrast ratio of two (1 to 21; 4.5 is the floor for small
// text, 3 for large).
#include "platform/engine/Math.h"

namespace Korvan::Render {

float RelativeLuminance(Engine::Color c);
float ContrastRatio(Engine::Color a, Engine::Color b);
// `top` drawn with its alpha over the opaque `below`.
Engine::Color Over(Engine::Color top, Engine::Color below);

}  // namespace Korvan::Render
