/*
 * Checks the easing curves through Evaluate, which maps an ease and a progress t to an eased
 * value. The first test walks a table of reference values, five inner points per ease, and also
 * pins both ends of each curve. The second covers what the table leaves out: the Unset ease and
 * progress outside 0 to 1. An ease added to the table is picked up by the loop without further
 * changes.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {
using Korvan::Tween::Ease;
using Korvan::Tween::Evaluate;

// The order of at must match ts in the test below, as values are paired by index. Entries may lie
// outside 0 to 1: OutElastic reaches 1.25 at t = 0.1 and InBack dips below zero.
struct EaseRow {
    Ease ease;
    float at[5];  // at t = 0.1, 0.25, 0.5, 0.75, 0.9
};

// Reference values of Penner's easing functions (from the closed forms, in double precision).
const EaseRow c_Table[] = {
    {Ease::Linear, {0.1000000f, 0.2500000f, 0.5000000f, 0.7500000f, 0.9000000f}},
    {Ease::InSine, {0.0123117f, 0.0761205f, 0.2928932f, 0.6173166f, 0.8435655f}},
    {Ease::OutSine, {0.1564345f, 0.3826834f, 0.7071068f, 0.9238795f, 0.9876883f}},
    {Ease::InOutSine, {0.0244717f, 0.1464466f, 0.5000000f, 0.8535534f, 0.9755283f}},
    {Ease::InQuad, {0.0100000f, 0.0625000f, 0.2500000f, 0.5625000f, 0.8100000f}},
    {Ease::OutQuad, {0.1900000f, 0.4375000f, 0.7500000f, 0.9375000f, 0.9900000f}},
    {Ease::InOutQuad, {0.0200000f, 0.1250000f, 0.5000000f, 0.8750000f, 0.9800000f}},
    {Ease::InCubic, {0.0010000f, 0.0156250f, 0.1250000f, 0.4218750f, 0.7290000f}},
    {Ease::OutCubic, {0.2710000f, 0.5781250f, 0.8750000f, 0.9843750f, 0.9990000f}},
    {Ease::InOutCubic, {0.0040000f, 0.0625000f, 0.5000000f, 0.9375000f, 0.9960000f}},
    {Ease::InQuart, {0.0001000f, 0.0039062f, 0.0625000f, 0.3164062f, 0.6561000f}},
    {Ease::OutQuart, {0.3439000f, 0.6835938f, 0.9375000f, 0.9960938f, 0.9999000f}},
    {Ease::InOutQuart, {0.0008000f, 0.0312500f, 0.5000000f, 0.9687500f, 0.9992000f}},
    {Ease::InQuint, {0.0000100f, 0.0009766f, 0.0312500f, 0.2373047f, 0.5904900f}},
    {Ease::OutQuint, {0.4095100f, 0.7626953f, 0.9687500f, 0.9990234f, 0.9999900f}},
    {Ease::InOutQuint, {0.0001600f, 0.0156250f, 0.5000000f, 0.9843750f, 0.9998400f}},
    {Ease::InExpo, {0.0019531f, 0.0055243f, 0.0312500f, 0.1767767f, 0.5000000f}},
    {Ease::OutExpo, {0.5000000f, 0.8232233f, 0.9687500f, 0.9944757f, 0.9980469f}},
    {Ease::InOutExpo, {0.0019531f, 0.0156250f, 0.5000000f, 0.9843750f, 0.9980469f}},
    {Ease::InCirc, {0.0050126f, 0.0317542f, 0.1339746f, 0.3385622f, 0.5641101f}},
    {Ease::OutCirc, {0.4358899f, 0.6614378f, 0.8660254f, 0.9682458f, 0.9949874f}},
    {Ease::InOutCirc, {0.0101021f, 0.0669873f, 0.5000000f, 0.9330127f, 0.9898979f}},
    {Ease::InElastic, {0.0019531f, -0.0055243f, -0.0156250f, 0.0883883f, -0.2500000f}},
    {Ease::OutElastic, {1.2500000f, 0.9116117f, 1.0156250f, 1.0055243f, 0.9980469f}},
    {Ease::InOutElastic, {0.0003392f, 0.0119694f, 0.5000000f, 0.9880306f, 0.9996608f}},
    {Ease::InBack, {-0.0143142f, -0.0641366f, -0.0876975f, 0.1825903f, 0.5911720f}},
    {Ease::OutBack, {0.4088280f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0143142f}},
    {Ease::InOutBack, {-0.0375186f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0375186f}},
    {Ease::InBounce, {0.0118750f, 0.0273438f, 0.2343750f, 0.5273438f, 0.9243750f}},
    {Ease::OutBounce, {0.0756250f, 0.4726562f, 0.7656250f, 0.9726562f, 0.9881250f}},
    {Ease::InOutBounce, {0.0300000f, 0.1171875f, 0.5000000f, 0.8828125f, 0.9700000f}},
};

TEST(TweenEase, MatchesPennerTable) {
    const float ts[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    for (const EaseRow& row : c_Table) {
        // Failures name the ease by its enum number, as the table holds no text for it.
        SCOPED_TRACE(static_cast<int>(row.ease));
        // Curves that overshoot in between must still start at 0 and end at 1.
        EXPECT_FLOAT_EQ(Evaluate(row.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(row.ease, 1.0f), 1.0f);
        // The tolerance is absolute because some references are near zero, such as 0.00001 for
        // InQuint at 0.1, and the table is rounded to seven decimals.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(Evaluate(row.ease, ts[i]), row.at[i], 2e-6f) << "t = " << ts[i];
    }
}

TEST(TweenEase, UnsetIsOutQuadAndProgressIsClamped) {
    // Only 0.3 and 0.6 tell OutQuad from other eases, giving 0.51 and 0.84; the ends are alike for
    // the whole table.
    for (float t : {0.0f, 0.3f, 0.6f, 1.0f}) EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
    // Without the clamp, squaring -0.5 would give 0.25 instead of 0.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, -0.5f), 0.0f);
    // OutBack rises above 1 within its range, so this shows that t is clamped, not the result;
    // unclamped, 1.5 would give about 1.76.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 1.5f), 1.0f);
}

}  // namespace
