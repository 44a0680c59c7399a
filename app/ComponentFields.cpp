/*
 * Builds the rows an inspector shows for an entity or a component. Each row holds a copy of the
 * value taken when the list is built and, if editable, a closure that writes to the live object.
 * Setting a field does not refresh the copies, so the caller has to build the list again to see
 * the new state. The closures hold plain references and pointers, so a list must not be written
 * through once its object is gone.
 */
#include "app/ComponentFields.h"

#include <typeinfo>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/TypeName.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"

namespace Korvan::App {

namespace {
using namespace Engine;

// A field written through `setter` with the value's own type.
template <class V, class Setter>
Field Editable(std::string name, V value, Setter setter) {
    // The value must hold exactly the type the field was made with. Anything else is ignored
    // without a conversion, so an int sent to a float field changes nothing.
    return {std::move(name), value, [setter](const FieldValue& v) {
                if (const V* typed = std::get_if<V>(&v)) setter(*typed);
            }};
}
Field ReadOnly(std::string name, FieldValue value) { return {std::move(name), std::move(value), {}}; }

// The two position rows describe one placement in two frames of reference, so writing either one
// leaves the other row's copied value out of date.
void TransformRows(Transform& t, std::vector<Field>& out) {
    out.push_back(Editable("position", t.Position(), [&t](Vector3 p) { t.SetPosition(p); }));
    out.push_back(Editable("local position", t.LocalPosition(), [&t](Vector3 p) { t.SetLocalPosition(p); }));
    out.push_back(Editable("local rotation", t.LocalEulerAngles(), [&t](Vector3 e) { t.SetLocalEulerAngles(e); }));
    out.push_back(Editable("local scale", t.LocalScale(), [&t](Vector3 s) { t.SetLocalScale(s); }));
    out.push_back(ReadOnly("children", t.ChildCount()));
}

// The rows common to all colliders come first, then those of the shape. A collider that is none of
// the four shapes keeps just the common two.
void ColliderRows(Collider& c, std::vector<Field>& out) {
    out.push_back(Editable("is trigger", c.IsTrigger(), [&c](bool b) { c.SetIsTrigger(b); }));
    out.push_back(Editable("center", c.Center(), [&c](Vector3 v) { c.SetCenter(v); }));
    if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
        out.push_back(Editable("radius", s->Radius(), [s](float r) { s->SetRadius(r); }));
    } else if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        out.push_back(Editable("size", b->Size(), [b](Vector3 v) { b->SetSize(v); }));
    } else if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) {
        out.push_back(Editable("radius", k->Radius(), [k](float r) { k->SetRadius(r); }));
        out.push_back(Editable("height", k->Height(), [k](float h) { k->SetHeight(h); }));
        // The direction's number picks the letter and must be 0 to 2: 1 gives "Y".
        out.push_back(ReadOnly("axis", std::string(1, "XYZ"[static_cast<int>(k->Direction())])));
    } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        // The index list holds three entries for each triangle, so 36 entries show as 12.
        out.push_back(ReadOnly("triangles", static_cast<int>(m->Triangles().size() / 3)));
        out.push_back(ReadOnly("convex", m->Convex()));
    }
}
}  // namespace

// Applied to a reference, typeid gives the object's actual class, so a component passed as its
// base still gets its own name.
std::string ComponentTitle(const Component& component) { return SimpleName(DemangledName(typeid(component))); }

std::vector<Field> EntityFields(Entity& e) {
    std::vector<Field> out;
    out.push_back(Editable("active", e.ActiveSelf(), [&e](bool b) { e.SetActive(b); }));
    out.push_back(ReadOnly("active in hierarchy", e.ActiveInHierarchy()));
    out.push_back(Editable("layer", e.Layer(), [&e](int l) { e.SetLayer(l); }));
    out.push_back(ReadOnly("tag", e.Tag()));
    out.push_back(ReadOnly("static", e.IsStatic()));
    return out;
}

std::vector<Field> ComponentFields(Component& c) {
    std::vector<Field> out;
    // Returning here keeps the enabled row below out of a transform's list.
    if (auto* t = dynamic_cast<Transform*>(&c)) {
        TransformRows(*t, out);
        return out;
    }
    out.push_back(Editable("enabled", c.Enabled(), [&c](bool b) { c.SetEnabled(b); }));
    // Testing for the base class lets one branch serve the collider shapes; ColliderRows then
    // tells them apart.
    if (auto* collider = dynamic_cast<Collider*>(&c)) {
        ColliderRows(*collider, out);
    } else if (auto* r = dynamic_cast<Rigidbody*>(&c)) {
        out.push_back(Editable("kinematic", r->IsKinematic(), [r](bool b) { r->SetIsKinematic(b); }));
        out.push_back(Editable("use gravity", r->UseGravity(), [r](bool b) { r->SetUseGravity(b); }));
        out.push_back(Editable("mass", r->Mass(), [r](float m) { r->SetMass(m); }));
        out.push_back(Editable("drag", r->Drag(), [r](float d) { r->SetDrag(d); }));
    } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
        out.push_back(ReadOnly("orthographic", cam->orthographic()));
        // The projection decides which row is offered, and it is read when the list is built. A
        // camera switched afterwards keeps the old row until the next call.
        if (cam->orthographic())
            out.push_back(Editable("orthographic size", cam->orthographicSize(), [cam](float s) { cam->SetOrthographicSize(s); }));
        else
            out.push_back(Editable("field of view", cam->fieldOfView(), [cam](float f) { cam->SetFieldOfView(f); }));
    } else if (auto* mesh = dynamic_cast<MeshRenderer*>(&c)) {
        out.push_back(ReadOnly("mesh", mesh->mesh()));
    } else if (auto* line = dynamic_cast<LineRenderer*>(&c)) {
        out.push_back(ReadOnly("points", line->positionCount()));
        out.push_back(Editable("width", line->startWidth(), [line](float w) { line->SetWidth(w); }));
    }
    return out;
}

}  // namespace Korvan::App
