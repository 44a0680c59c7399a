/*
 * Measures the screen into a Metrics record and answers whether a layout has to be adapted. Init
 * runs its steps in order of dependence: the scaling ratio needs the aspect, and the paddings need
 * the world ratio. The queries mix stored and fresh data: orientation and safe area are read at
 * each call, while the aspect stays as last measured.
 */
#include "essential/screen/ScreenCompatibility.h"

#include "platform/engine/World.h"

#include <cmath>
#include <string>

#include "essential/Analytics.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Screen.h"

namespace Korvan::Essential {

// Looks the record up at each access, so the metrics follow whichever world is current.
ScreenCompatibility::Metrics& ScreenCompatibility::M() { return Engine::World::Current().Context<Metrics>(); }

using Engine::Screen;

namespace {

// Nearest integer, halves to even (the default rounding mode); lrint keeps a NaN defined.
int32_t RoundToInt(float value) { return static_cast<int32_t>(std::lrint(value)); }

// Thousandths, halves to even: 0.5625 -> 562, 0.5615 -> 562, 0.5614 -> 561.
double RoundToThousandths(float value) { return std::nearbyint(static_cast<double>(value) * 1000.0); }

// Protects the divisions by height. It throws before the caller stores anything, so a 0 x 0 screen
// leaves the earlier values in place.
void RequireScreenSize(const char* where) {
    if (Screen::width() > 0 && Screen::height() > 0) return;
    throw ArgumentException(std::string("ScreenCompatibility.") + where + ": the screen has no size (" +
                                std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) + ")",
                            "Screen");
}

}  // namespace

// The steps share one guarded body, so an exception in one skips those after it.
void ScreenCompatibility::Init() {
    Analytics::Guarded([] {
        InitScreenAspect();
        InitScreenWorldRatio();
        InitScalingRatio();
        InitSafeAreaPadding();
    });
}

void ScreenCompatibility::InitScreenAspect() {
    RequireScreenSize("InitScreenAspect");
    M().s_ScreenAspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

void ScreenCompatibility::InitScreenWorldRatio() {
    RequireScreenSize("InitScreenWorldRatio");
    // A screen 2000 pixels high gives 0.005 units per pixel.
    M().s_WorldScreenRatio = 10.0f / static_cast<float>(Screen::height());
}

void ScreenCompatibility::InitScalingRatio() {
    // A portrait aspect of 0.45 gives 0.45 / 0.5625 = 0.8.
    M().s_ScalingRatio = IsAspectLessThanStandard() ? M().s_ScreenAspect / StandardPortraitAspect : 1.0f;
}

// The safe area's y counts from the bottom, so the top padding is what remains above it: height
// 2000, y 60 and safe height 1840 give 60 below and 100 above.
void ScreenCompatibility::InitSafeAreaPadding() {
    const Engine::Rect safe = Screen::safeArea();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    SetPaddingBottomInPixel(RoundToInt(safe.y));
    SetPaddingTopInPixel(RoundToInt(height - (safe.y + safe.height)));
    SetPaddingLeftInPixel(RoundToInt(safe.x));
    SetPaddingRightInPixel(RoundToInt(width - (safe.x + safe.width)));
}

// Stores both forms together so they agree. The world ratio must be set by then, as its initial 0
// would make the world padding 0; at 0.005, 60 pixels become 0.3.
void ScreenCompatibility::SetPaddingBottomInPixel(int32_t pixels) {
    M().m_PaddingBottomInPixel = pixels;
    M().s_PaddingBottom = M().s_WorldScreenRatio * static_cast<float>(pixels);
}
void ScreenCompatibility::SetPaddingTopInPixel(int32_t pixels) {
    M().m_PaddingTopInPixel = pixels;
    M().s_PaddingTop = M().s_WorldScreenRatio * static_cast<float>(pixels);
}
void ScreenCompatibility::SetPaddingLeftInPixel(int32_t pixels) {
    M().m_PaddingLeftInPixel = pixels;
    M().s_PaddingLeft = M().s_WorldScreenRatio * static_cast<float>(pixels);
}
void ScreenCompatibility::SetPaddingRightInPixel(int32_t pixels) {
    M().m_PaddingRightInPixel = pixels;
    M().s_PaddingRight = M().s_WorldScreenRatio * static_cast<float>(pixels);
}

bool ScreenCompatibility::NeedIntervene(bool onlyIPhoneX) {
    if (onlyIPhoneX) return IsAspectLessThanStandard();
    // A landscape screen can qualify here only through its safe area, because the aspect test is
    // false for it.
    return IsSafeAreaLessThanScreenArea() || IsAspectLessThanStandard();
}

bool ScreenCompatibility::IsAspectLessThanStandard() {
    const Engine::ScreenOrientation o = Screen::orientation();
    if (o != Engine::ScreenOrientation::Portrait && o != Engine::ScreenOrientation::PortraitUpsideDown) return false;
    // Rounding both sides lets screens very close to 9:16 count as standard: 750 x 1334 gives 562,
    // equal to the standard's 562, while 1080 x 2340 gives 462 and is narrower.
    return RoundToThousandths(M().s_ScreenAspect) < RoundToThousandths(StandardPortraitAspect);
}

bool ScreenCompatibility::IsSafeAreaLessThanScreenArea() {
    const Engine::Rect safe = Screen::safeArea();
    return safe.width < static_cast<float>(Screen::width()) || safe.height < static_cast<float>(Screen::height());
}

}  // namespace Korvan::Essential
