#pragma once
// What every sample scene is made of: a camera framing the scene, flat colours, small marker
// objects, world labels, and the bar meshes the spline samples bend.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Text.h"

namespace Korvan::Samples {

// Dark backgrounds with light, saturated objects: the scenes read well in small screenshots.
namespace Palette {
inline constexpr Engine::Color c_Background{0.09f, 0.10f, 0.14f, 1};
inline constexpr Engine::Color c_Ground{0.20f, 0.22f, 0.28f, 1};
inline constexpr Engine::Color c_Orange{1.00f, 0.60f, 0.15f, 1};
inline constexpr Engine::Color c_Cyan{0.25f, 0.85f, 0.95f, 1};
inline constexpr Engine::Color c_Pink{0.95f, 0.35f, 0.60f, 1};
inline constexpr Engine::Color c_Lime{0.60f, 0.95f, 0.30f, 1};
inline constexpr Engine::Color c_Yellow{1.00f, 0.90f, 0.30f, 1};
inline constexpr Engine::Color c_Text{0.92f, 0.94f, 0.98f, 1};
inline constexpr Engine::Color c_Faint{0.55f, 0.58f, 0.66f, 1};
}  // namespace Palette

// An orthographic camera `halfHeight` world units above and below `centre`. Top-down views look
// along -y (screen right is +x, screen up is +z) for scenes in the XZ plane; front views look
// along +z for scenes in the XY plane.
Engine::Camera& TopDownCamera(Engine::Vector3 centre, float halfHeight);
Engine::Camera& FrontCamera(Engine::Vector3 centre, float halfHeight);

std::shared_ptr<Engine::Material> Paint(Engine::Color color);

// A procedural mesh ("Sphere", "Cube", ...) at `position`, `size` across, in `color`.
Engine::Entity& Marker(const std::string& name, const std::string& mesh, Engine::Vector3 position, float size,
                       Engine::Color color, Engine::Transform* parent = nullptr);

// A world text centred on `position`, `size` world units high, facing the camera.
Engine::Text& Label(const std::string& text, Engine::Vector3 position, float size, Engine::Color color = Palette::c_Text);

// A bar along x from 0 to `length`, `height` thick along y and 2 halfWidth(x / length) wide
// along z, in `sections` slices (more slices bend more smoothly). Flat-shaded faces, caps at
// both ends, u running along the bar.
std::shared_ptr<Engine::Mesh> Bar(float length, float height, int sections, const std::function<float(float)>& halfWidth);

}  // namespace Korvan::Samples
