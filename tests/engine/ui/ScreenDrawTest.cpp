// The screen UI on a real GL context: it draws through the renderer's GL state cache and its
// draw counter, so the renderer's figures hold the UI's draws and whoever draws next finds the
// GL state the cache says.

#include "engine/render/Device.h"
#include "engine/render/GlTestContext.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>

namespace {

using namespace Engine;

class ScreenDrawTest : public GlTest {
protected:
    UI::UISystem& ui = UI::UISystem::Get();

    void SetUp() override {
        ui.LoadTheme();
        UI::Canvas& canvas = UI::UIObjects::CreateCanvas("Canvas");
        UI::UIObjects::CreateImage("Panel", canvas.GetRectTransform(), "Panel", {1, 1, 1, 0.5f});
    }
};

TEST_F(ScreenDrawTest, DrawsAreCountedByTheDevice) {
    Gl::Device::BeginFrame();
    const int draws = ui.Render({64, 32});
    ASSERT_GT(draws, 0);
    EXPECT_EQ(Gl::Device::Current().DrawCalls, std::uint32_t(draws));
}

// The cache is told what the UI set: opaque, depth-tested drawing asked for afterwards reaches
// the driver, whatever state the UI left.
TEST_F(ScreenDrawTest, WhatComesAfterFindsTheStateTheCacheHolds) {
    Gl::Device::InvalidateState();
    Gl::Device::SetBlend(Gl::Blend::Opaque);
    Gl::Device::SetDepth(Gl::DepthTest::Less, true);
    Gl::Device::SetCull(Gl::Cull::Back);
    ASSERT_GT(ui.Render({64, 32}), 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the UI blends";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the UI draws over everything";

    Gl::Device::SetBlend(Gl::Blend::Opaque);
    Gl::Device::SetDepth(Gl::DepthTest::Less, true);
    Gl::Device::SetCull(Gl::Cull::Back);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_TRUE(depthWrite);
}

}  // namespace
