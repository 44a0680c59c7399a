#pragma once
// The layout rectangle of a user-interface element, a component beside the entity's Transform.
//
// The rectangle sits in its parent's rectangle (the parent's RectTransform, or the canvas):
// its anchors are fractions of the parent's size, its pivot a fraction of its own size, and
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot position  = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition            (in the parent's local space)
// The canvas system writes the pivot position into the Transform's local x and y each frame;
// moving the Transform directly moves anchoredPosition by the same amount, so tweens of the
// transform and edits of the rectangle agree.
//
// On a screen-space overlay canvas world positions are screen pixels from the bottom left.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 v) { m_AnchorMin = v; Edited(); }
    Vector2 anchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 v) { m_AnchorMax = v; Edited(); }
    Vector2 pivot() const { return m_Pivot; }
    void SetPivot(Vector2 v) { m_Pivot = v; Edited(); }
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 v) { m_SizeDelta = v; Edited(); }
    // Corners relative to the anchors: offsetMin = the lower-left corner's, offsetMax the upper-right's.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Size and rect min corner of the parent's rectangle (the canvas's when the parent has none).
    Vector2 ParentSize() const;
    // Places the Transform from the layout values (the canvas system calls it, parents first).
    void ApplyLayout();

private:
    // Tells the world the layout has something new to place.
    void Edited() const;
    // Takes over a move of the Transform made since the last ApplyLayout.
    void AbsorbTransformMove() const;

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    mutable Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100.0f, 100.0f};
    mutable bool m_Placed = false;       // ApplyLayout has written the Transform
    mutable Vector2 m_PlacedPosition;    // the local x, y it wrote
    Vector2 m_PlacedAnchor;              // the anchor point (in the parent's space) it placed from
    bool m_PositionSet = false;          // anchoredPosition set since then
};

}  // namespace Korvan::Engine
