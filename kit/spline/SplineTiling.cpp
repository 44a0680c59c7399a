/*
 * Covers a spline with mesh objects, kept as children of the Segments container and recorded in
 * the pool m_UsingSegmentMeshes. With CurveSpace on there is one object per curve, reused by name
 * between passes; with it off a single object is made anew on each pass. A node change only raises
 * a flag, which Update turns into a CreateMeshs pass when UpdateInPlayMode is on. A pass trims the
 * pool, finds or creates what it needs, and last destroys children the pool does not list, so the
 * container must hold nothing else.
 */
#include "kit/spline/SplineTiling.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "essential/Analytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

using Engine::Entity;
using Engine::Vector3;

namespace {
// An empty string counts as blank too. The unsigned char parameter matters because std::isspace is
// undefined for other negative values than EOF.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
// A substring test, since the index follows the constant in these names; the spline-space name
// carries no index and must match exactly.
bool HasCurveSpaceName(const Entity& e) { return e.Name().find(SplineTiling::c_CurveSpaceSegmentMeshName) != std::string::npos; }
bool HasSplineSpaceName(const Entity& e) { return e.Name() == SplineTiling::c_SplineSpaceSegmentMeshName; }
}  // namespace

// --- SegmentMesh ------------------------------------------------------------------------------

void SegmentMesh::SetCurveSetting(const CurveSetting& setting) const {
    if (Splines::MeshBender* bender = Bender.Get()) bender->SetMode(setting.FillingMode);
}

// materialIndex belongs to the caller and runs on from segment to segment: with two materials,
// four segments take 0, 1, 0, 1. An empty list leaves the renderer's material alone and does not
// advance the index.
void SegmentMesh::SetMeshRendererSetting(const MeshRendererSetting& setting, int& materialIndex) const {
    if (Engine::MeshRenderer* renderer = MeshRenderer.Get()) {
        if (!setting.Materials.empty()) {
            const size_t count = setting.Materials.size();
            renderer->SetSharedMaterial(setting.Materials[static_cast<size_t>(materialIndex) % count]);
            ++materialIndex;
        }
        renderer->SetShadowCastingMode(setting.CastShadows);
        renderer->SetReceiveShadows(setting.ReceiveShadows);
    }
    if (Splines::MeshBender* bender = Bender.Get())
        bender->SetSource(
            Splines::SourceMesh(setting.Mesh).Translate(setting.Translation).Rotate(setting.Rotation).Scale(setting.Scale));
}

void SegmentMesh::SetColliderSetting(const ColliderSetting& setting) const {
    // The collider component stays on the segment and is only switched on or off.
    if (Engine::MeshCollider* collider = MeshCollider.Get()) collider->SetEnabled(setting.GenerateCollider);
}

// --- SplineTiling -----------------------------------------------------------------------------

SplineTiling::SplineTiling(const SplineTiling& o)
    : Behaviour(o), Spline(o.Spline), Segments(o.Segments), UpdateInPlayMode(o.UpdateInPlayMode), CurveSpace(o.CurveSpace),
      CurveSettings(o.CurveSettings), MeshRendererSettings(o.MeshRendererSettings), ColliderSettings(o.ColliderSettings) {}
// The pool is not copied: the clone's first pass finds its (cloned) children foreign and lays
// its own.

bool SplineTiling::ValidateMeshField() const { return MeshRendererSettings.Mesh != nullptr; }

// An empty list fails, and so does a single null entry among valid ones.
bool SplineTiling::ValidateMaterialsField() const {
    const auto& m = MeshRendererSettings.Materials;
    return !m.empty() && std::none_of(m.begin(), m.end(), [](const auto& material) { return material == nullptr; });
}

void SplineTiling::AddSplnieEventListener() {
    if (Splines::Spline* spline = Spline.Get())
        m_Subscriptions.Add(spline->NodeListChanged, this, &SplineTiling::OnSplineNodeListChanged);
}

void SplineTiling::RemoveSplineEventListener() { m_Subscriptions.Clear(); }

// Only marks the change, so several node edits before the next Update lead to one rebuild.
void SplineTiling::OnSplineNodeListChanged(Splines::Spline*, Splines::NodeListChangedArgs) {
    m_SplineNodeListChanged = true;
}

void SplineTiling::Awake() {
    if (!Spline) Spline = GetComponent<Splines::Spline>();
}

void SplineTiling::Start() {
    Essential::Analytics::Guarded([&] {
        AddSplnieEventListener();
        CreateMeshs();
    });
}

void SplineTiling::Update() {
    // While updating is off the flag is left standing, so a change made meanwhile is picked up
    // once UpdateInPlayMode goes on.
    if (!UpdateInPlayMode || !m_SplineNodeListChanged) return;
    Essential::Analytics::Guarded([&] {
        // Cleared before the work, so a pass that throws is not repeated every frame and a change
        // raised during the pass counts for the next one.
        m_SplineNodeListChanged = false;
        CreateMeshs();
    });
}

void SplineTiling::CreateMeshs() {
    const Splines::Spline* spline = Spline.Get();
    if (!spline || !Segments) return;
    // Starting again from 0 gives a segment the same material on each pass while the list is
    // unchanged.
    m_MaterialIndex = 0;
    if (CurveSpace) {
        DestroyUnusedSegmentMeshObjects(false);
        const int curves = static_cast<int>(spline->Curves().size());
        if (curves > 0) {
            // Indices are zero-based: three curves keep 0 to 2.
            DestroyUnusedSameSpaceObjectsInPool(curves - 1);
            for (int i = 0; i < curves; ++i) FindOrCreateSegmentMesh(*spline, i, i);
        }
    } else {
        DestroyUnusedSegmentMeshObjects(true);
        // Drops the record of the spline-space object, so the lookup that follows finds none and a
        // new one is created; the old object goes in the sweep at the end.
        DestroyUnusedSameSpaceObjectsInPool(0);
        FindOrCreateSegmentMeshes(*spline);
    }
    DestroyUnusedSegmentChildren();
}

// The argument names the kind to remove, which is the opposite of the current mode: true removes
// curve-space objects, false spline-space ones.
void SplineTiling::DestroyUnusedSegmentMeshObjects(bool curveSpaceObjects) {
    // Snapshot first: destroying edits the list.
    std::vector<SegmentMesh> unused;
    for (const SegmentMesh& s : m_UsingSegmentMeshes)
        if (const Entity* e = s.Entity.Get(); e && (curveSpaceObjects ? HasCurveSpaceName(*e) : HasSplineSpaceName(*e)))
            unused.push_back(s);
    for (const SegmentMesh& s : unused) {
        Entity* e = s.Entity.Get();
        if (!e) continue;
        DestroySegmentMeshObject(e);
        std::erase_if(m_UsingSegmentMeshes, [&](const SegmentMesh& m) { return m.Entity == e; });
    }
}

// Removes records from the pool but destroys no object; DestroyUnusedSegmentChildren does that
// later in the pass. Without CurveSpace, maxUsedIndex only has to be 0 or more, as the
// spline-space name holds no index.
void SplineTiling::DestroyUnusedSameSpaceObjectsInPool(int maxUsedIndex) {
    if (maxUsedIndex < 0) return;
    std::erase_if(m_UsingSegmentMeshes, [&](const SegmentMesh& s) {
        const Entity* e = s.Entity.Get();
        if (!e) return false;
        if (!CurveSpace) return HasSplineSpaceName(*e);
        if (!HasCurveSpaceName(*e)) return false;
        const std::string& name = e->Name();
        const char* first = name.data() + name.rfind('_') + 1;
        const char* last = name.data() + name.size();
        int index = 0;
        const auto [end, error] = std::from_chars(first, last, index);
        // The whole tail after the last underscore must be a number. With maxUsedIndex 2, a tail
        // of 3 is dropped, 2 stays, and 3a stays because parsing stops before the end.
        return error == std::errc() && end == last && first != last && index > maxUsedIndex;
    });
}

// The result points into the pool's vector, so adding or erasing a record can invalidate it;
// finish with it before the pool changes again.
SegmentMesh* SplineTiling::FindSegmentMesh(const std::string& name) {
    for (SegmentMesh& s : m_UsingSegmentMeshes)
        if (const Entity* e = s.Entity.Get(); e && e->Name() == name) return &s;
    return nullptr;
}

void SplineTiling::FindOrCreateSegmentMesh(const Splines::Spline& spline, int curveIndex, int index) {
    if (curveIndex < 0 || index < 0) return;
    const std::string name = c_CurveSpaceSegmentMeshName + std::to_string(index);
    SegmentMesh* segment = FindSegmentMesh(name);
    const bool created = !segment;
    if (created) segment = CreateSegmentMesh(name);
    if (!segment) return;
    // Reused segments are given the settings again too, so edited settings take effect at the next
    // pass.
    SetSerializationFields(*segment);
    if (Splines::MeshBender* bender = segment->Bender.Get()) {
        bender->SetInterval(spline, curveIndex);
        if (created) bender->Compute();
    }
}

void SplineTiling::FindOrCreateSegmentMeshes(const Splines::Spline& spline) {
    SegmentMesh* segment = FindSegmentMesh(c_SplineSpaceSegmentMeshName);
    const bool created = !segment;
    if (created) segment = CreateSegmentMesh(c_SplineSpaceSegmentMeshName);
    if (!segment) return;
    SetSerializationFields(*segment);
    if (Splines::MeshBender* bender = segment->Bender.Get()) {
        bender->SetInterval(spline, 0.0f, 0.0f);
        // A new object bends at once: with the nodes changing every frame it would be replaced before its
        // first late update and never show.
        if (created) bender->Compute();
    }
}

SegmentMesh* SplineTiling::CreateSegmentMesh(const std::string& name) {
    if (IsBlank(name) || !Segments) return nullptr;
    Entity* e = CreateEntity(name, &Segments->GetTransform());
    if (!e) return nullptr;
    SegmentMesh segment;
    segment.Entity = e;
    e->AddComponent<Engine::MeshFilter>();
    segment.MeshRenderer = e->AddComponent<Engine::MeshRenderer>();
    segment.Bender = e->AddComponent<Splines::MeshBender>();
    segment.MeshCollider = e->AddComponent<Engine::MeshCollider>();
    // The record must be in the pool before the pass ends, because the closing sweep destroys
    // children without one.
    m_UsingSegmentMeshes.push_back(segment);
    return &m_UsingSegmentMeshes.back();
}

void SplineTiling::SetSerializationFields(const SegmentMesh& segment) {
    Entity* e = segment.Entity.Get();
    // A segment without a bender is skipped whole, so it does not use up a material either.
    if (!e || !segment.Bender) return;
    segment.SetCurveSetting(CurveSettings);
    segment.SetMeshRendererSetting(MeshRendererSettings, m_MaterialIndex);
    segment.SetColliderSetting(ColliderSettings);
    // Marked static only while the tiling does not rebuild during play.
    e->SetStatic(!UpdateInPlayMode);
}

void SplineTiling::DestroyUnusedSegmentChildren() {
    const Entity* container = Segments.Get();
    if (!container) return;
    // Held in a local list, so the loop does not depend on the container's own list while children
    // are destroyed.
    const std::vector<Engine::Transform*> children = container->GetTransform().Children();
    for (Engine::Transform* child : children) {
        Entity* e = &child->GetEntity();
        const bool used = std::any_of(m_UsingSegmentMeshes.begin(), m_UsingSegmentMeshes.end(),
                                      [&](const SegmentMesh& s) { return s.Entity == e; });
        if (!used) DestroySegmentMeshObject(e);
    }
}

Entity* SplineTiling::CreateEntity(const std::string& name, Engine::Transform* parentTrans) {
    if (IsBlank(name)) return nullptr;
    // A child is made in its parent's world; only an object without a parent goes to the current
    // one.
    Entity* e = parentTrans ? parentTrans->GetEntity().GetWorld().CreateEntity(name, parentTrans)
                            : Engine::World::Current().CreateEntity(name);
    Engine::Transform& t = e->GetTransform();
    // Neutral local values make the new object share its parent's space, with no offset, turn or
    // scale of its own.
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalScale(Vector3::One());
    t.SetLocalRotation(Engine::Quaternion::Identity());
    return e;
}

void SplineTiling::DestroySegmentMeshObject(Entity* go) {
    if (!go) return;
    if (Engine::Application::isPlaying())
        go->GetWorld().Destroy(go);
    else
        go->GetWorld().DestroyImmediate(go);
}

}  // namespace Korvan::SDK
