/*
 * Keeps local poses in a parent chain and works out world values from them on demand. Setters
 * write the locals and call Changed, which takes a new version and marks this transform and its
 * descendants stale without computing anything. The Compute methods first call Revalidate, which
 * refreshes the ancestors, and then fill one cached item. So a fresh transform has fresh
 * ancestors, and Invalidate relies on that when it stops at a stale one.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Entity.h"
#include "platform/engine/TransformWatch.h"
#include "platform/engine/World.h"

namespace Korvan::Engine {
namespace {
Vector3 DivideSafe(Vector3 v, Vector3 s) {
    // An axis scaled to 0 cannot be inverted; it gives 0 here, so no infinity or NaN gets into a
    // local position or scale.
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform::~Transform() {
    // A watch list may still hold this pointer, and it must leave before the memory goes.
    if (m_Armed | m_Listed)
        if (TransformWatch* watch = GetEntity().GetWorld().FindContext<TransformWatch>()) watch->Forget(*this);
}

void Transform::Changed() {
    World& world = GetEntity().GetWorld();
    m_Version = world.NextTransformVersion();
    if (m_LayoutReads) world.NoteLayoutChange();
    Invalidate();
}

void Transform::Invalidate() {
    // Descendants of a stale transform are stale already, so repeated changes between two reads
    // cost one walk of the subtree.
    if (m_Stale) return;
    m_Stale = true;
    if (m_Armed) TransformWatch::Of(GetEntity().GetWorld()).WentStale(*this);
    for (Transform* child : m_Children) child->Invalidate();
}

void Transform::Revalidate() const {
    if (!m_Stale) return;
    // Parents come first, because the next line reads the parent's chain version.
    if (m_Parent) m_Parent->Revalidate();
    // The newest change up the chain wins: own version 5 under a parent whose chain version is 9
    // gives 9.
    m_ChainVersion = m_Parent ? std::max(m_Version, m_Parent->m_ChainVersion) : m_Version;
    // Drops all three cached items; each is computed again only when it is asked for.
    m_Cached = 0;
    m_Stale = false;
}

const Vector3& Transform::ComputePosition() const {
    Revalidate();
    if (!(m_Cached & c_Position)) {
        if (!m_Parent) {
            m_WorldPosition = m_LocalPosition;
        } else if (const Transform* grandparent = m_Parent->m_Parent) {
            // The point in the grandparent's space depends on this transform's and the parent's
            // locals alone. When only a higher ancestor moves, the key stays the same and the
            // parent's step is saved.
            const uint64_t key = std::max(m_Version, m_Parent->m_Version);
            if (key != m_InGrandparentKey) {
                m_InGrandparent = m_Parent->ToParent(m_LocalPosition);
                m_InGrandparentKey = key;
            }
            m_WorldPosition = grandparent->TransformPoint(m_InGrandparent);
        } else {
            m_WorldPosition = m_Parent->ToParent(m_LocalPosition);
        }
        m_Cached |= c_Position;
    }
    return m_WorldPosition;
}

void Transform::SetPosition(Vector3 p) {
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    Changed();
}

const Quaternion& Transform::ComputeRotation() const {
    Revalidate();
    if (!(m_Cached & c_Rotation)) {
        m_WorldRotation = m_Parent ? m_Parent->RotationRef() * m_LocalRotation : m_LocalRotation;
        m_Cached |= c_Rotation;
    }
    return m_WorldRotation;
}

void Transform::SetRotation(Quaternion q) {
    // Undoes the parent's world rotation; normalizing keeps rounding errors from building up over
    // repeated calls.
    m_LocalRotation = (m_Parent ? m_Parent->Rotation().Inverse() * q : q).Normalized();
    Changed();
}

const Vector3& Transform::ComputeScale() const {
    Revalidate();
    if (!(m_Cached & c_Scale)) {
        m_WorldScale = m_Parent ? Vector3::Scale(m_Parent->ScaleRef(), m_LocalScale) : m_LocalScale;
        m_Cached |= c_Scale;
    }
    return m_WorldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    for (const Transform* t = this; t; t = t->m_Parent) local = t->ToParent(local);
    return local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Goes down from the root: the parents undo their steps first, then this transform undoes
    // translation, rotation and scale, the reverse of ToParent.
    Vector3 p = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    return DivideSafe(m_LocalRotation.Inverse() * (p - m_LocalPosition), m_LocalScale);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(m_LocalRotation * q);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - Position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (d.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!m_Parent) {
        auto roots = GetEntity().GetWorld().RootEntities(GetEntity().SceneHandle());
        auto it = std::find(roots.begin(), roots.end(), &GetEntity());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& s = m_Parent->m_Children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the size leaves out this transform: among 4 siblings, index 9
    // becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    GetEntity().GetWorld().NoteStructureChange();
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : m_Children) {
        if (c->GetEntity().Name() == head) {
            if (slash == std::string_view::npos) return c;
            // When the rest of the path fails below this child, the search goes on with later
            // siblings of the same name.
            if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // IsChildOf also answers true for the transform itself, so this refuses both self-parenting
    // and cycles, which would make the parent walks endless.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("Cannot make a transform a child of itself or of one of its descendants: " + GetEntity().Name());
        return;
    }
    if (parent && &parent->GetEntity().GetWorld() != &GetEntity().GetWorld()) {
        Debug::LogError("Cannot make a transform a child of a transform in another world: " + GetEntity().Name());
        return;
    }
    // The world pose must be read before relinking, since afterwards it would be computed through
    // the new parent.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    GetEntity().GetWorld().SetParentInternal(*this, parent);
    if (worldPositionStays) {
        m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(worldPos) : worldPos;
        m_LocalRotation = (m_Parent ? m_Parent->Rotation().Inverse() * worldRot : worldRot).Normalized();
        m_LocalScale = m_Parent ? DivideSafe(worldScale, m_Parent->LossyScale()) : worldScale;
    }
    // Needed in both cases: even with unchanged locals, the new parent gives another world pose.
    Changed();
}

void Transform::DetachFromParent() {
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    m_Parent = nullptr;
    Invalidate();
}

}  // namespace Korvan::Engine
