// The render scale on a real (offscreen) GL context: below full scale the screen's cameras draw
// into a smaller target that is stretched over the screen, and the overlays stay at the
// screen's own resolution.

#include "GlTestContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Engine;

// The process-wide setting for one test; automatic again after it.
class ScaleSetting {
public:
    explicit ScaleSetting(int percent) { RenderScale::SetSetting(percent); }
    ~ScaleSetting() { RenderScale::SetSetting(RenderScaleController::kAutomatic); }
};

CameraView BlueCamera() {
    CameraView view;
    view.Position = {0, 0, -10};
    view.ClearColor = {0, 0, 1, 1};
    return view;
}

// One pixel (GL's bottom-up coordinates) cleared to a colour, whatever is bound.
void MarkPixel(glm::ivec2 at, glm::vec4 colour) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(at.x, at.y, 1, 1);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// A pixel of the screen image (top row first) at GL's bottom-up coordinates.
glm::u8vec4 At(const Image& screen, int x, int y) { return screen.At(x, screen.Height - 1 - y); }

class RenderScaleDraw : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The world marks one texel a quarter of the way into whatever it draws into; the
        // overlay marks one screen pixel.
        _pass = GetRenderer().AddCameraPass("probe", [this](const CameraPassContext& c) {
            _worldSize = c.TargetSize;
            MarkPixel(c.TargetSize / 4, {1, 0, 0, 1});
        });
        _overlay = GetRenderer().AddOverlayPass("probe", [](const OverlayContext& o) {
            MarkPixel({o.ScreenSize.x * 5 / 8, o.ScreenSize.y * 5 / 8}, {0, 1, 0, 1});
        });
    }
    void TearDown() override {
        GetRenderer().RemoveCameraPass(_pass);
        GetRenderer().RemoveOverlayPass(_overlay);
        GlTest::TearDown();
    }

    Image Draw(glm::ivec2 screen) {
        // Black first, so that nothing of an earlier frame passes for this one's stretch.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GetRenderer().AddCameraView(BlueCamera());
        GetRenderer().Render(screen);
        return GetRenderer().ReadScreen();
    }

    glm::ivec2 _worldSize{0};
    int _pass = 0, _overlay = 0;
};

TEST_F(RenderScaleDraw, TheWorldIsDrawnAtTheScaleAndStretchedWhileTheOverlayStaysSharp) {
    const glm::ivec2 screen{64, 32};
    struct Case {
        int Percent;
        glm::ivec2 WorldSize;
    };
    for (const Case& c : {Case{100, {64, 32}}, Case{50, {32, 16}}, Case{80, {51, 26}}}) {
        SCOPED_TRACE(c.Percent);
        ScaleSetting setting(c.Percent);
        const Image image = Draw(screen);
        EXPECT_EQ(_worldSize, c.WorldSize);
        EXPECT_EQ(GetRenderer().DrawnScalePercent(), c.Percent);
        // The stretched view covers the whole screen, edges included.
        for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(63, 0), glm::ivec2(0, 31), glm::ivec2(63, 31)})
            EXPECT_EQ(At(image, corner.x, corner.y), glm::u8vec4(0, 0, 255, 255))
                << corner.x << "," << corner.y;
        // The overlay's pixel is one screen pixel, its neighbours untouched, at every scale.
        EXPECT_EQ(At(image, 40, 20), glm::u8vec4(0, 255, 0, 255));
        for (glm::ivec2 next :
             {glm::ivec2(39, 20), glm::ivec2(41, 20), glm::ivec2(40, 19), glm::ivec2(40, 21)})
            EXPECT_EQ(At(image, next.x, next.y), glm::u8vec4(0, 0, 255, 255)) << next.x << "," << next.y;
    }
}

// One world texel: at full scale one sharp pixel; at half scale it spans two by two screen pixels,
// blended into its surroundings by the linear filter, and nothing of it reaches two pixels away.
TEST_F(RenderScaleDraw, AWorldTexelAtHalfScaleIsSpreadOverTheScreenByTheLinearFilter) {
    {
        ScaleSetting setting(100);
        const Image image = Draw({64, 32});
        EXPECT_EQ(At(image, 16, 8), glm::u8vec4(255, 0, 0, 255));
        EXPECT_EQ(At(image, 17, 8), glm::u8vec4(0, 0, 255, 255));
        EXPECT_EQ(At(image, 16, 9), glm::u8vec4(0, 0, 255, 255));
    }
    ScaleSetting setting(50);
    const Image image = Draw({64, 32});
    // The texel at (8, 4) of the 32x16 view lands on screen pixels 16..17 by 8..9.
    for (glm::ivec2 p : {glm::ivec2(16, 8), glm::ivec2(17, 8), glm::ivec2(16, 9), glm::ivec2(17, 9)}) {
        const glm::u8vec4 c = At(image, p.x, p.y);
        EXPECT_GT(c.r, 100) << p.x << "," << p.y;
        EXPECT_LT(c.r, 200) << p.x << "," << p.y;
        EXPECT_LE(std::abs(int(c.r) + int(c.b) - 255), 2) << "a blend of the mark and the clear colour";
    }
    for (glm::ivec2 p : {glm::ivec2(14, 8), glm::ivec2(19, 8), glm::ivec2(16, 6), glm::ivec2(16, 11)})
        EXPECT_EQ(At(image, p.x, p.y), glm::u8vec4(0, 0, 255, 255)) << p.x << "," << p.y;
}

TEST_F(RenderScaleDraw, TheViewFollowsTheScreenSizeAndOnlyScreenCamerasAreScaled) {
    ScaleSetting setting(50);
    for (glm::ivec2 screen :
         {glm::ivec2(64, 32), glm::ivec2(48, 24), glm::ivec2(40, 30), glm::ivec2(64, 32)}) {
        const Image image = Draw(screen);
        EXPECT_EQ(_worldSize, screen / 2) << screen.x << "x" << screen.y;
        EXPECT_EQ(At(image, screen.x - 1, screen.y - 1), glm::u8vec4(0, 0, 255, 255))
            << screen.x << "x" << screen.y;
    }
    // A camera into a render texture keeps the texture's size, and with no camera on the screen
    // nothing is stretched over it.
    auto target = std::make_shared<RenderTexture>(20, 10, 24);
    CameraView view = BlueCamera();
    view.Target = target;
    GetRenderer().AddCameraView(view);
    GetRenderer().Render({64, 32});
    EXPECT_EQ(_worldSize, glm::ivec2(20, 10));
    EXPECT_EQ(GetRenderer().DrawnScalePercent(), 100);
    EXPECT_EQ(target->ReadPixels().At(5, 10 - 1 - 2), glm::u8vec4(255, 0, 0, 255));
}

}  // namespace
