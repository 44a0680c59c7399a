#pragma once
// Screen metrics taken once at start-up: aspect, world units per pixel, the scaling of screens
// narrower than 9:16, and the safe-area paddings in pixels and in world units.
#include <cstdint>

namespace Korvan::Essential {

class ScreenCompatibility {
public:
    static constexpr float StandardPortraitAspect = 0.5625f;     // 9:16
    static constexpr float StandardLandscapeAspect = 1.7777778f;  // 16:9

    // Start-up hook (before the first scene): measures the screen. The metrics are not refreshed
    // on rotation or resize. A screen without a size is reported and leaves the metrics as they were.
    static void Init();
    static void InitScreenAspect();
    static void InitScreenWorldRatio();
    static void InitScalingRatio();
    static void InitSafeAreaPadding();

    // Width / height in pixels.
    static float ScreenAspect() { return M().s_ScreenAspect; }
    // World units per pixel of a view 10 world units high: 10 / height.
    static float WorldScreenRatio() { return M().s_WorldScreenRatio; }
    // ScreenAspect / 0.5625 on portrait screens narrower than standard, otherwise 1.
    static float ScalingRatio() { return M().s_ScalingRatio; }

    // Distance in pixels between each screen edge and the safe area.
    static int32_t PaddingBottomInPixel() { return M().m_PaddingBottomInPixel; }
    static int32_t PaddingTopInPixel() { return M().m_PaddingTopInPixel; }
    static int32_t PaddingLeftInPixel() { return M().m_PaddingLeftInPixel; }
    static int32_t PaddingRightInPixel() { return M().m_PaddingRightInPixel; }
    // The same paddings in world units (WorldScreenRatio x pixels).
    static float PaddingBottom() { return M().s_PaddingBottom; }
    static float PaddingTop() { return M().s_PaddingTop; }
    static float PaddingLeft() { return M().s_PaddingLeft; }
    static float PaddingRight() { return M().s_PaddingRight; }

    // With `onlyIPhoneX`: the screen is narrower than standard; otherwise also when the safe area
    // does not cover the whole screen.
    static bool NeedIntervene(bool onlyIPhoneX);
    // Portrait (either way up) and ScreenAspect, rounded to three decimals, below 0.562.
    static bool IsAspectLessThanStandard();
    // The safe area is narrower or lower than the screen (read now, not at Init).
    static bool IsSafeAreaLessThanScreenArea();

private:
    static void SetPaddingBottomInPixel(int32_t pixels);
    static void SetPaddingTopInPixel(int32_t pixels);
    static void SetPaddingLeftInPixel(int32_t pixels);
    static void SetPaddingRightInPixel(int32_t pixels);

    // The metrics belong to the world (each game measures its own screen).
    struct Metrics {
        float s_ScreenAspect = 0.0f;
        float s_WorldScreenRatio = 0.0f;
        float s_ScalingRatio = 1.0f;
        int32_t m_PaddingBottomInPixel = 0;
        int32_t m_PaddingTopInPixel = 0;
        int32_t m_PaddingLeftInPixel = 0;
        int32_t m_PaddingRightInPixel = 0;
        float s_PaddingBottom = 0.0f;
        float s_PaddingTop = 0.0f;
        float s_PaddingLeft = 0.0f;
        float s_PaddingRight = 0.0f;
    };
    static Metrics& M();
};

}  // namespace Korvan::Essential
