#pragma once
// Lays a bent copy of one source mesh along the spline of its entity: one per curve (CurveSpace)
// or one over the whole spline. Each copy lives on a pooled child of `Segments` with a mesh data
// holder, a mesh renderer, a mesh bender and a mesh collider; a pass reuses the children by name
// and destroys the rest. Rebuilt when the component starts and, with UpdateInPlayMode, in the
// frame after the spline's node list changed.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Event.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/MeshBender.h"
#include "platform/spline/Spline.h"

namespace Korvan::SDK {

struct CurveSetting {
    Splines::FillingMode FillingMode = Splines::FillingMode::StretchToInterval;
};

struct MeshRendererSetting {
    std::shared_ptr<const Engine::Mesh> Mesh;                        // the mesh to bend
    std::vector<std::shared_ptr<Engine::Material>> Materials{nullptr};  // taken in turn by the segments
    Engine::Vector3 Translation;                                     // before bending
    Engine::Vector3 Rotation;                                        // Euler degrees, before bending
    Engine::Vector3 Scale = Engine::Vector3::One();                  // before bending
    Engine::ShadowCastingMode CastShadows = Engine::ShadowCastingMode::On;
    bool ReceiveShadows = true;
};

struct ColliderSetting {
    bool GenerateCollider = false;  // whether the segments' mesh colliders are enabled
};

// One pooled segment object and its components.
class SegmentMesh {
public:
    Engine::Ref<Engine::Entity> Entity;
    Engine::Ref<Engine::MeshRenderer> MeshRenderer;
    Engine::Ref<Splines::MeshBender> Bender;
    Engine::Ref<Engine::MeshCollider> MeshCollider;

    void SetCurveSetting(const CurveSetting& setting) const;
    // `materialIndex` counts the materials handed out in the current pass: the segments take
    // them in turn.
    void SetMeshRendererSetting(const MeshRendererSetting& setting, int& materialIndex) const;
    void SetColliderSetting(const ColliderSetting& setting) const;
};

class SplineTiling final : public Engine::Behaviour {
public:
    using RequiredComponents = Engine::Requires<Splines::Spline>;
    static constexpr const char* c_CurveSpaceSegmentMeshName = "CurveSpace_Segment_Mesh_";
    static constexpr const char* c_SplineSpaceSegmentMeshName = "SplineSpace_Segment_Mesh_0";

    SplineTiling() = default;
    SplineTiling(const SplineTiling& o);

    Engine::Ref<Splines::Spline> Spline;  // the spline of this entity (taken when unset)
    Engine::Ref<Engine::Entity> Segments;  // container of the segment objects
    bool UpdateInPlayMode = false;
    bool CurveSpace = false;
    CurveSetting CurveSettings;
    MeshRendererSetting MeshRendererSettings;
    ColliderSetting ColliderSettings;

    bool ValidateMeshField() const;
    bool ValidateMaterialsField() const;

    void AddSplnieEventListener();
    void RemoveSplineEventListener();
    // One rebuild pass.
    void CreateMeshs();

    // The segments in use, in the order of the last pass.
    const std::vector<SegmentMesh>& UsingSegmentMeshes() const { return m_UsingSegmentMeshes; }

    // Makes `name` under `parentTrans` at the local origin, unscaled and unturned; none for a
    // blank name.
    static Engine::Entity* CreateEntity(const std::string& name, Engine::Transform* parentTrans);
    // At the end of the frame during play, at once outside it.
    static void DestroySegmentMeshObject(Engine::Entity* go);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnSplineNodeListChanged(Splines::Spline* sender, Splines::NodeListChangedArgs args);
    void DestroyUnusedSameSpaceObjectsInPool(int maxUsedIndex);
    void FindOrCreateSegmentMesh(const Splines::Spline& spline, int curveIndex, int index);
    void FindOrCreateSegmentMeshes(const Splines::Spline& spline);
    SegmentMesh* FindSegmentMesh(const std::string& name);
    SegmentMesh* CreateSegmentMesh(const std::string& name);
    void SetSerializationFields(const SegmentMesh& segment);
    void DestroyUnusedSegmentMeshObjects(bool curveSpaceObjects);
    void DestroyUnusedSegmentChildren();

    bool m_SplineNodeListChanged = false;
    int m_MaterialIndex = 0;  // per pass
    std::vector<SegmentMesh> m_UsingSegmentMeshes;
    Engine::Subscriptions m_Subscriptions;
};

}  // namespace Korvan::SDK
