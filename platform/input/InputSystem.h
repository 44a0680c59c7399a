#pragma once
// The input system: the pointer devices, the registered composite bindings, and the delivery of
// pointer events to enabled actions.
//
// Feeding: PointerDown / PointerMove / PointerUp (pixel positions, origin at the bottom left)
// queue an event. Queued events are delivered at the frame's input step (the PreUpdate of the
// world's InputFrameSystem, which enabling an action or feeding an event creates), in the order
// they were fed; InputSystem::Update() delivers them at once (tests, or without a world).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/input/InputBindingComposite.h"
#include "platform/input/InputControl.h"

namespace Korvan::Input {

class InputAction;

struct CompositeFactory {
    std::vector<std::string> parts;  // part names; part i + 1 is parts[i]
    std::function<std::unique_ptr<InputBindingCompositeBase>(const std::vector<int>& partIndices)> make;
};

class InputSystem {
public:
    // Registers a composite type under `name` (bindings use it as their path).
    template <class T>
    static void RegisterBindingComposite(std::string name) {
        static_assert(std::is_base_of_v<InputBindingCompositeBase, T>);
        CompositeFactory f;
        const auto parts = T::Parts();
        for (const auto& p : parts) f.parts.push_back(p.name);
        f.make = [parts](const std::vector<int>& indices) -> std::unique_ptr<InputBindingCompositeBase> {
            auto c = std::make_unique<T>();
            for (size_t i = 0; i < parts.size() && i < indices.size(); ++i) (*c).*(parts[i].index) = indices[i];
            return c;
        };
        RegisterFactory(std::move(name), std::move(f));
    }
    // Registers a composite type under its type name without namespace and without a "Composite"
    // ending (SlideInputComposite -> "SlideInput").
    template <class T>
    static void RegisterBindingComposite() {
        RegisterBindingComposite<T>(CompositeName(typeid(T)));
    }
    static std::string CompositeName(const std::type_info& type);
    // Null when no composite has that name (names compare without regard to case).
    static const CompositeFactory* FindComposite(std::string_view name);

    // Delivers the queued pointer events now.
    static void Update();
    static size_t QueuedEvents();

    // Pointer state as the delivered events left it.
    static Engine::Vector2 Position(PointerKind device);
    static bool IsPressed(PointerKind device);

    // Tests: forgets devices, queue, composites and actions' registrations.
    static void Reset();

    // Used by InputAction.
    static uint64_t AddEnabledAction(InputAction& action);
    static void RemoveEnabledAction(uint64_t handle);

private:
    static void RegisterFactory(std::string name, CompositeFactory factory);
};

// Pointer events, in pixels. Non-finite positions are passed on as they are; the consumers decide.
void PointerDown(Engine::Vector2 px, PointerKind kind = PointerKind::Mouse);
void PointerMove(Engine::Vector2 px, PointerKind kind = PointerKind::Mouse);
void PointerUp(Engine::Vector2 px, PointerKind kind = PointerKind::Mouse);

// Delivers queued input at the frame's input step.
class InputFrameSystem : public Engine::WorldSystem {
public:
    void PreUpdate() override { InputSystem::Update(); }
};

}  // namespace Korvan::Input
