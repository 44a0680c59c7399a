/*
 * Keeps a sample's live controls, turns their changes into one call per frame, and holds the table
 * of samples that can be looked up by name. Controls enter through AddControl(), and SetControl()
 * and PressKey() then alter just the stored value. The driver hears of it in the next Update(),
 * which compares each value with the one last applied, calls ControlsChanged() at most once, runs
 * SampleUpdate() and rewrites the caption. m_Controls and m_Applied run in parallel, so an index
 * means the same control in both.
 */
#include "samples/Sample.h"

#include <algorithm>
#include <cmath>

#include "samples/SampleBuilders.h"

namespace Korvan::Samples {

SampleControl Slider(std::string label, float value, float min, float max, float step, char decreaseKey, char increaseKey) {
    SampleControl c;
    c.label = std::move(label);
    c.value = value;
    c.min = min;
    c.max = max;
    c.step = step;
    c.decreaseKey = decreaseKey;
    c.increaseKey = increaseKey;
    return c;
}

SampleControl WholeNumber(std::string label, int value, int min, int max, char decreaseKey, char increaseKey) {
    SampleControl c = Slider(std::move(label), static_cast<float>(value), static_cast<float>(min), static_cast<float>(max), 1,
                             decreaseKey, increaseKey);
    c.integer = true;
    return c;
}

SampleControl Choice(std::string label, int value, std::vector<std::string> choices, char key) {
    // The value is an index, so three choices give the range 0 to 2. Only the increase key is
    // bound, and PressKey() wraps at the end.
    SampleControl c = WholeNumber(std::move(label), value, 0, static_cast<int>(choices.size()) - 1, 0, key);
    c.choices = std::move(choices);
    return c;
}

float SampleBehaviour::Fit(const SampleControl& c, float value) {
    // NaN or infinity leaves the control as it was; std::clamp would let NaN through.
    if (!std::isfinite(value)) return c.value;
    if (c.toggle) return value >= 0.5f ? 1.0f : 0.0f;
    value = std::clamp(value, c.min, c.max);
    // Rounding follows clamping, and whole-number limits keep the result in range: with a maximum
    // of 8, 8.7 becomes 8, and 2.6 becomes 3. Other sliders are clamped but not snapped to their
    // step.
    return c.integer ? std::round(value) : value;
}

// Toggles and choices get their range and step set here, whatever the caller filled in. The result
// is the control's position in m_Controls.
int SampleBehaviour::AddControl(SampleControl control) {
    if (control.toggle) {
        control.min = 0;
        control.max = 1;
        control.step = 1;
    }
    if (!control.choices.empty()) {
        control.integer = true;
        control.min = 0;
        control.max = static_cast<float>(control.choices.size() - 1);
        control.step = 1;
    }
    control.value = Fit(control, control.value);
    m_Controls.push_back(std::move(control));
    // Starting with the fitted value as already applied means that adding a control does not
    // trigger ControlsChanged(). A builder that needs a first layout has to ask for it.
    m_Applied.push_back(m_Controls.back().value);
    return static_cast<int>(m_Controls.size()) - 1;
}

bool SampleBehaviour::SetControl(std::string_view label, float value) {
    for (SampleControl& c : m_Controls)
        if (c.label == label) {
            // True means the label was found, even if fitting left the value unchanged. With equal
            // labels the first control wins.
            c.value = Fit(c, value);
            return true;
        }
    return false;
}

std::optional<float> SampleBehaviour::ControlValue(std::string_view label) const {
    for (const SampleControl& c : m_Controls)
        if (c.label == label) return c.value;
    return std::nullopt;
}

bool SampleBehaviour::PressKey(char key) {
    for (SampleControl& c : m_Controls) {
        // Tested before the stepping below, so that a toggle's increase key flips it both ways
        // instead of stopping at 1.
        if (c.toggle && key == c.increaseKey) {
            c.value = c.value > 0.5f ? 0.0f : 1.0f;
            return true;
        }
        if (key == c.increaseKey || key == c.decreaseKey) {
            float next = c.value + (key == c.increaseKey ? c.step : -c.step);
            // A choice wraps round, so one key walks through them all.
            if (!c.choices.empty()) next = next > c.max ? c.min : next < c.min ? c.max : next;
            // Fit() stops ordinary controls at their limits. For choices the wrap has already
            // happened: with three of them, stepping up from 2 gives 3, which is past the maximum
            // and becomes 0.
            c.value = Fit(c, next);
            return true;
        }
    }
    return false;
}

std::optional<float> SampleBehaviour::Reading(std::string_view label) const {
    for (const SampleReading& r : Readings())
        if (r.label == label) return r.value;
    return std::nullopt;
}

void SampleBehaviour::Update() {
    bool changed = false;
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        m_Controls[i].value = Fit(m_Controls[i], m_Controls[i].value);  // a slider may have left it off-grid
        // Comparing after the fit ignores moves that round away: a whole number dragged from 5 to
        // 5.3 is 5 again and counts as unchanged.
        if (m_Controls[i].value != m_Applied[i]) changed = true;
        // Recorded before ControlsChanged() runs, so a control which that call itself alters is
        // noticed in the next frame.
        m_Applied[i] = m_Controls[i].value;
    }
    if (changed) ControlsChanged();
    SampleUpdate();
    // Done after SampleUpdate(), so the text shows this frame's state. Samples without a caption
    // skip it.
    if (Engine::Text* caption = Caption.Get()) {
        std::string line;
        for (const SampleReading& r : Readings()) {
            if (!line.empty()) line += "   ";
            line += r.label + ": " + r.text;
        }
        caption->SetText(line);
    }
}

const std::vector<SampleDefinition>& AllSamples() {
    // Built on the first call and kept until the program ends, so the pointers FindSample()
    // returns stay valid.
    static const std::vector<SampleDefinition> c_Samples{
        {"spline-figure", "Spline figure",
         "A regular polygon drawn along a spline: change its radius and its corner count.", &BuildSplineFigureSample},
        {"curve-mesh", "Curve mesh",
         "A mesh bent along a curve whose points move; the spline follows the curve every frame.", &BuildCurveMeshSample},
        {"spline-tiling", "Spline tiling",
         "One tile laid along three splines: once, repeated and stretched to the spline's length.", &BuildSplineTilingSample},
        {"dots", "Dot layouts",
         "Arc, circle, polygon and segment layouts filling with clones, a few per frame.", &BuildDotsSample},
        {"telescopic-rod", "Telescopic rod",
         "Drag to stretch a rod between two ends; either end (or neither) stays fixed.", &BuildTelescopicRodSample},
        {"aiming-line", "Aiming line",
         "A predicted trajectory, then the launched body's real path beside it and their largest gap.", &BuildAimingLineSample},
    };
    return c_Samples;
}

const SampleDefinition* FindSample(std::string_view name) {
    // The string_view on the left makes this a comparison of text, not of pointers.
    for (const SampleDefinition& s : AllSamples())
        if (name == s.name) return &s;
    return nullptr;
}

std::string SampleNameList() {
    std::string list;
    for (const SampleDefinition& s : AllSamples()) {
        if (!list.empty()) list += ", ";
        list += s.name;
    }
    return list;
}

}  // namespace Korvan::Samples
