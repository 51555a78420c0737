// The SDL backends under the offscreen video driver (set for every test run): a GL context for
// the renderer with and without a window, and a window closed by the platform ends the run.

#include <SDL.h>

#include <memory>

#include "RuntimeFixture.h"
#include "engine/base/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Window.h"
#include "engine/runtime/WindowBackend.h"

using namespace Engine;

namespace {

class BackendTest : public RuntimeTest {};

TEST_F(BackendTest, HeadlessWithoutRenderingHasNoWindow) {
    HeadlessOptions options;
    options.Width = 640;
    options.Height = 960;  // portrait: turned, the screen is landscape only
    HeadlessBackend backend(options);
    EXPECT_EQ(backend.GetWindow(), nullptr);
    EXPECT_EQ(Screen::Width(), 960);
    EXPECT_EQ(Screen::Height(), 640);
    EXPECT_THROW(HeadlessBackend(HeadlessOptions{0.0, 10, 10, false}), std::invalid_argument);
}

TEST_F(BackendTest, HeadlessOffscreenRenderingHasAGLContext) {
    LogCapture capture;
    HeadlessOptions options;
    options.Width = 320;
    options.Height = 200;
    options.OffscreenRendering = true;
    auto backend = std::make_unique<HeadlessBackend>(options);
    Window* window = backend->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->GetSdlWindow(), nullptr);
    EXPECT_NE(window->GetGLContext(), nullptr);
    EXPECT_TRUE(window->IsOffscreen());
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(320, 200));
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), window->GetGLContext());
    FrameLoop loop(std::move(backend));
    loop.SetFrameBudget(3);
    EXPECT_EQ(loop.Run(), 3);
}

TEST_F(BackendTest, TheGlesFallbackGivesAnEs3Context) {
    LogCapture capture;
    setenv("BRINDLEFORT_GL", "es", 1);
    HeadlessOptions options;
    options.OffscreenRendering = true;
    std::unique_ptr<HeadlessBackend> backend;
    try {
        backend = std::make_unique<HeadlessBackend>(options);
    } catch (const std::runtime_error& error) {
        unsetenv("BRINDLEFORT_GL");
        // Where even GLES cannot be had the message must say so.
        EXPECT_NE(std::string(error.what()).find("OpenGL ES 3.0"), std::string::npos) << error.what();
        GTEST_SKIP() << "no GLES 3.0 here: " << error.what();
    }
    unsetenv("BRINDLEFORT_GL");
    EXPECT_EQ(backend->GetWindow()->GetGLApi(), GLApi::Gles30);
    int major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
}

TEST_F(BackendTest, AWindowClosedByThePlatformEndsTheRun) {
    LogCapture capture;
    WindowOptions options;
    options.Width = 400;
    options.Height = 300;
    FrameLoop loop(std::make_unique<WindowBackend>(options));
    ASSERT_NE(loop.GetWindow(), nullptr);
    EXPECT_FALSE(loop.GetWindow()->IsOffscreen());
    EXPECT_EQ(Screen::Width(), loop.GetWindow()->DrawableSize().x);
    Application::SetTargetFrameRate(0);  // no pacing in a test
    loop.AddSystem(Phase::Update, "close at frame 4", [] {
        if (Time::FrameCount() != 4) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(loop.Run(), 5);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_FALSE(Application::IsHeadless());
}

TEST_F(BackendTest, WindowPacesToTheTargetFrameRate) {
    LogCapture capture;
    FrameLoop loop(std::make_unique<WindowBackend>(WindowOptions{}));
    Application::SetTargetFrameRate(200);
    loop.SetFrameBudget(20);
    loop.Run();
    // 20 frames at 200 fps take at least 19 periods; generous on top for a loaded machine.
    EXPECT_GE(Time::RealtimeSinceStartup(), 19.0f / 200.0f - 0.005f);
    EXPECT_LT(Time::RealtimeSinceStartup(), 2.0f);
}

}  // namespace
