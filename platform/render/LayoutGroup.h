#pragma once
// Layout groups: components that ask a canvas element's children to line up in a row or a column.
// The stand-in keeps the settings that kit code writes; the canvas system does not arrange
// children by them.
#include "platform/engine/Component.h"

namespace Korvan::Engine {

// Where content sits inside its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class HorizontalOrVerticalLayoutGroup : public Behaviour {
public:
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor anchor) { m_ChildAlignment = anchor; }
    // Whether the group sets its children's width / height.
    bool childControlWidth() const { return m_ChildControlWidth; }
    void SetChildControlWidth(bool control) { m_ChildControlWidth = control; }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void SetChildControlHeight(bool control) { m_ChildControlHeight = control; }
    float spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { m_Spacing = spacing; }

private:
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    float m_Spacing = 0.0f;
};

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};
// Children one below the other, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace Korvan::Engine
