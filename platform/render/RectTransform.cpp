#include "platform/render/RectTransform.h"

#include "platform/engine/Entity.h"
#include "platform/engine/World.h"
#include "platform/render/Canvas.h"

namespace Korvan::Engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The parent's rectangle: its size and pivot (a canvas without a RectTransform counts with
// its laid-out size and a centred pivot).
void ParentRect(const Transform& t, Vector2& size, Vector2& pivot) {
    size = {};
    pivot = {0.5f, 0.5f};
    const Transform* parent = t.Parent();
    if (!parent) return;
    if (const auto* rt = parent->GetEntity().GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        size = {r.width, r.height};
        pivot = rt->pivot();
    } else if (const auto* canvas = parent->GetEntity().GetComponent<Canvas>()) {
        size = canvas->size();
    }
}
}  // namespace

void RectTransform::Edited() const { GetWorld().NoteLayoutChange(); }

void RectTransform::AbsorbTransformMove() const {
    if (!m_Placed) return;
    const Vector3 lp = GetTransform().LocalPosition();
    const Vector2 now{lp.x, lp.y};
    if (now == m_PlacedPosition) return;
    m_AnchoredPosition += now - m_PlacedPosition;
    m_PlacedPosition = now;
}

Vector2 RectTransform::anchoredPosition() const {
    AbsorbTransformMove();
    return m_AnchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    AbsorbTransformMove();
    m_AnchoredPosition = v;
    m_PositionSet = true;
    Edited();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(m_SizeDelta, m_Pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(m_SizeDelta, Vector2::One() - m_Pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    m_SizeDelta -= offset;
    SetAnchoredPosition(anchoredPosition() + Mul(offset, Vector2::One() - m_Pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    m_SizeDelta += offset;
    SetAnchoredPosition(anchoredPosition() + Mul(offset, m_Pivot));
}

Vector2 RectTransform::ParentSize() const {
    Vector2 size, pivot;
    ParentRect(GetTransform(), size, pivot);
    return size;
}

Rect RectTransform::rect() const {
    const Vector2 size = Mul(ParentSize(), m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0}, Vector3{r.XMax(), r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c = GetLocalCorners();
    const Transform& t = GetTransform();
    for (Vector3& p : c) p = t.TransformPoint(p);
    return c;
}

void RectTransform::ApplyLayout() {
    Vector2 parentSize, parentPivot;
    ParentRect(GetTransform(), parentSize, parentPivot);
    const Vector2 parentMin = -Mul(parentPivot, parentSize);
    const Vector2 anchor = m_AnchorMin + Mul(m_AnchorMax - m_AnchorMin, m_Pivot);
    const Vector2 anchorPoint = parentMin + Mul(parentSize, anchor);
    // Still in place: the Transform is where it was put or where a move of it since took it.
    // Taking the move in and adding it back would round, and put the element a bit off the
    // place a layout that skipped (nothing it reads had changed) leaves it at.
    if (m_Placed && !m_PositionSet && anchorPoint == m_PlacedAnchor) return;
    AbsorbTransformMove();
    const Vector2 p = anchorPoint + m_AnchoredPosition;
    Transform& t = GetTransform();
    const Vector3 lp = t.LocalPosition();
    if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
    m_Placed = true;
    m_PlacedPosition = p;
    m_PlacedAnchor = anchorPoint;
    m_PositionSet = false;
}

}  // namespace Korvan::Engine
