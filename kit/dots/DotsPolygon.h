#pragma once
// Dots round a regular polygon whose sides may be cut into equal parts, and cloning a template
// onto them.
#include <memory>
#include <optional>
#include <vector>

#include "kit/dots/DotsCircle.h"

namespace Korvan::Module {

// Count() is the number of sides.
template <DotsClonedComponent T>
class DotsPolygonAndInstanceArgs : public DotsCircleAndInstanceArgs<T> {
public:
    // Extra dots per side.
    int NumberOfCuts() const { return m_NumberOfCuts; }
    void SetNumberOfCuts(int cuts) { m_NumberOfCuts = cuts; }

private:
    int m_NumberOfCuts = 0;
};

class DotsPolygon {
public:
    // Per side, from its first vertex: the vertex, then numberOfCuts dots evenly toward the next
    // vertex; sidesCount × (numberOfCuts + 1) dots in vertex order (left at the origin for one
    // side). None when the circle gives no vertices. Asserted: radius > 0, sidesCount > 0,
    // numberOfCuts ≥ 0.
    static std::optional<std::vector<Engine::Vector3>> CreatePolygonDots(Engine::Vector3 center, float radius, int sidesCount,
                                                                         int numberOfCuts, Engine::Vector3 axis,
                                                                         float initialDegrees, bool isClockwise);

    // The polygon always lies in the XY plane about the parent (forward axis); Axis only picks
    // the clones' facing.
    template <DotsClonedComponent T>
    static void CreatePolygon(const DotsPolygonAndInstanceArgs<T>* args, Engine::Event<>& behaviourDestroyingEvent) {
        if (!args || !args->InstanceArgs().Parent || !args->Behaviour()) return;
        const Engine::Vector3 centre = args->InstanceArgs().Parent->Position();
        std::optional<std::vector<Engine::Vector3>> dots =
            CreatePolygonDots(centre, args->Radius(), args->Count(), args->NumberOfCuts(), Engine::Vector3::Forward(),
                              args->InitialDegree(), args->IsClockwise());
        if (!dots) return;
        auto worker = std::make_shared<DotsCircleInstance<T>>(args->InstanceArgs(), args->Axis(), args->CompletedCallback);
        detail::StartLaying(*args->Behaviour(), DotsCircleInstance<T>::Create(worker, centre, std::move(dots)),
                            behaviourDestroyingEvent);
    }
};

}  // namespace Korvan::Module
