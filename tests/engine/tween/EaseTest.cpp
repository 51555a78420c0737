// Ease curves against their closed forms.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

TEST(EaseTest, CurvesMatchTheirClosedForms) {
    struct Case {
        Ease ease;
        float overshoot;
        float t;
        float expected;
    };
    // Each bounce sample falls in a different parabola, whose borders are at 1/2.75, 2/2.75 and
    // 2.5/2.75 (about 0.364, 0.727 and 0.909). At 0.5 the second one gives 7.5625 * 0.002066 +
    // 0.75 = 0.765625. InBack mirrors OutBack, 1 - OutBack(1 - t), so at 0.5 it is about -0.088,
    // below its start, where OutBack is about 1.088.
    const Case cases[] = {
        {Ease::Linear, kDefaultOvershoot, 0.3f, 0.3f},
        {Ease::InOutQuad, kDefaultOvershoot, 0.25f, 0.125f},  // 2t²
        {Ease::InOutQuad, kDefaultOvershoot, 0.5f, 0.5f},
        {Ease::InOutQuad, kDefaultOvershoot, 0.75f, 0.875f},  // 1 - (2 - 2t)² / 2
        {Ease::OutQuad, kDefaultOvershoot, 0.5f, 0.75f},
        {Ease::InQuad, kDefaultOvershoot, 0.5f, 0.25f},
        // 1 + (s + 1)(t - 1)³ + s (t - 1)²
        {Ease::OutBack, kDefaultOvershoot, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Ease::OutBack, 2.0f, 0.5f, 1.125f},
        {Ease::OutBack, 0.0f, 0.5f, 0.875f},  // no overshoot: a cubic out
        // The four parabolas of the bounce.
        {Ease::OutBounce, kDefaultOvershoot, 0.25f, 7.5625f * 0.0625f},
        {Ease::OutBounce, kDefaultOvershoot, 0.5f, 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
        {Ease::OutBounce, kDefaultOvershoot, 0.8f, 7.5625f * std::pow(0.8f - 2.25f / 2.75f, 2.0f) + 0.9375f},
        {Ease::OutBounce, kDefaultOvershoot, 0.95f,
         7.5625f * std::pow(0.95f - 2.625f / 2.75f, 2.0f) + 0.984375f},
        {Ease::InBack, kDefaultOvershoot, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.overshoot), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// Inputs outside 0 to 1 must give the end values: without the clamp, Linear at 2 would return 2.
// The ends are compared with a tolerance because the back curves reach them through sums that may
// round, such as 1 - 2.70158 + 1.70158.
TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack,
                      Ease::OutBounce}) {
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, -1.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 2.0f), 1.0f, 1e-6f);
    }
}

TEST(EaseTest, BackOutOvershootsByAboutTenPercentWithTheStandardValue) {
    float peak = 0.0f;
    // The curve peaks where t - 1 = -2s / (3(s + 1)), which is t of about 0.58 for s = 1.70158,
    // with a value of about 1.100. Steps of 0.001 come close enough to it for the tolerance below.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
}

}  // namespace
