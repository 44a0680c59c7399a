#pragma once
// A sample: a small scene, built in code in a world of its own, that shows one kit feature
// working. Its driver component holds the live controls (changed with keys or on-screen
// sliders by whoever shows the sample), the readings it reports, and the pointer handling.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Korvan::Samples {

// A value the sample reads every frame. A whole-number control steps by `step` and shows no
// fraction; a toggle is 0 or 1 and flips on its increase key. With `choices`, the value is the
// index of the choice shown.
struct SampleControl {
    std::string label;
    float value = 0;
    float min = 0, max = 1, step = 0.1f;
    bool integer = false;
    bool toggle = false;
    std::vector<std::string> choices;
    char decreaseKey = 0, increaseKey = 0;  // lower-case letters or punctuation
};

SampleControl Slider(std::string label, float value, float min, float max, float step, char decreaseKey, char increaseKey);
SampleControl WholeNumber(std::string label, int value, int min, int max, char decreaseKey, char increaseKey);
// One key walks through the choices.
SampleControl Choice(std::string label, int value, std::vector<std::string> choices, char key);

// A number the sample measured, with the text it is shown as.
struct SampleReading {
    std::string label;
    float value = 0;
    std::string text;
};

class SampleBehaviour : public Engine::Behaviour {
public:
    std::vector<SampleControl>& Controls() { return m_Controls; }
    const std::vector<SampleControl>& Controls() const { return m_Controls; }
    // Sets a control (clamped, whole for integer controls and toggles); false for an unknown label.
    bool SetControl(std::string_view label, float value);
    std::optional<float> ControlValue(std::string_view label) const;
    // Steps the control bound to `key`; false when no control has it.
    bool PressKey(char key);

    virtual std::vector<SampleReading> Readings() const = 0;
    std::optional<float> Reading(std::string_view label) const;
    // One line on what the mouse does (empty: nothing).
    virtual std::string PointerHint() const { return {}; }

    // Pointer on the sample's plane (z = 0 for front views), in world units.
    virtual void PointerDown(Engine::Vector3) {}
    virtual void PointerMove(Engine::Vector3) {}
    virtual void PointerUp(Engine::Vector3) {}

    // Where the caption of the readings is shown in the scene (optional).
    Engine::Ref<Engine::Text> Caption;

    // Applies changed controls, runs the sample's step and refreshes the caption.
    void Update() final;

protected:
    int AddControl(SampleControl control);
    float Value(int index) const { return m_Controls[static_cast<size_t>(index)].value; }
    int IntValue(int index) const { return static_cast<int>(Value(index) + (Value(index) < 0 ? -0.5f : 0.5f)); }
    // After one or more controls changed, once, before the frame's SampleUpdate.
    virtual void ControlsChanged() {}
    virtual void SampleUpdate() {}

private:
    static float Fit(const SampleControl& c, float value);

    std::vector<SampleControl> m_Controls;
    std::vector<float> m_Applied;  // the values ControlsChanged last saw
};

// A sample as the browser lists it. `Build` makes the scene in the current world (camera
// included) and returns its driver.
struct SampleDefinition {
    const char* name;
    const char* title;
    const char* summary;
    SampleBehaviour* (*Build)();
};

// Every sample, in browsing order.
const std::vector<SampleDefinition>& AllSamples();
// Null for an unknown name.
const SampleDefinition* FindSample(std::string_view name);
// "a, b, c": for messages that refuse an unknown name.
std::string SampleNameList();

}  // namespace Korvan::Samples
