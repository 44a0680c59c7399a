#pragma once
// A camera: how the world is projected onto the screen. It looks along its transform's forward
// (+z), with y up, left-handed; scale on its transform is ignored. Screen points are in pixels
// from the bottom left of Screen; viewport points run from (0, 0) to (1, 1); the z of a screen
// or viewport point is the distance in front of the camera.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Korvan::Engine {

class Camera : public Behaviour {
public:
    // The first enabled camera, active in the hierarchy, whose entity is tagged "MainCamera";
    // null when there is none.
    static Camera* main();
    static constexpr const char* c_MainCameraTag = "MainCamera";

    bool orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    // Half the height of the view in world units (orthographic).
    float orthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect) { m_Aspect = aspect; }
    void ResetAspect() { m_Aspect = 0.0f; }
    float nearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float d) { m_Near = d; }
    float farClipPlane() const { return m_Far; }
    void SetFarClipPlane(float d) { m_Far = d; }
    Color backgroundColor() const { return m_Background; }
    void SetBackgroundColor(Color c) { m_Background = c; }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

private:
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_Aspect = 0.0f;  // 0: follow the screen
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    Color m_Background{0.192f, 0.302f, 0.475f, 0.0f};
};

}  // namespace Korvan::Engine
