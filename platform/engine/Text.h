#pragma once
// A text shown in the world or on a canvas: its string, colour and size. The renderer draws it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

class Text : public Behaviour {
public:
    const std::string& text() const { return m_Text; }
    void SetText(std::string t) { m_Text = std::move(t); }
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    // Height of a line in world units (world text) or canvas units (canvas text).
    float fontSize() const { return m_FontSize; }
    void SetFontSize(float s) { m_FontSize = s; }

private:
    std::string m_Text;
    Color m_Color = Color::White();
    float m_FontSize = 0.5f;
};

}  // namespace Korvan::Engine
