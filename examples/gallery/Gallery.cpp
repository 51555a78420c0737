// The widget gallery: every UI widget on one screen with the game's command line.
//
//   gallery                                   a window; use the mouse
//   gallery --headless --frames 10 --screenshot gallery.png --screensize 2400x1080

#include "GalleryScreen.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"
#include "engine/runtime/WindowBackend.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"

#include <glm/gtc/matrix_transform.hpp>

#include <iostream>

// Wires the backend, the UI, the world and the renderer into one frame loop, runs it, and maps the
// outcome to an exit code: 2 for a bad command line, 1 for an exception after that, 0 for help or
// a normal end. The systems capture locals by reference, so those locals must stay in scope until
// loop.Run() returns.
int main(int argc, char** argv) {
    Engine::LaunchOptions options;
    try {
        options = Engine::ParseCommandLine(argc, argv);
    } catch (const Engine::CommandLineError& e) {
        std::cerr << e.what() << "\n" << Engine::CommandLineUsage("gallery");
        return 2;
    }
    if (options.ShowHelp) {
        std::cout << Engine::CommandLineUsage("gallery");
        return 0;
    }
    const int width = options.Width.value_or(1280), height = options.Height.value_or(720);
    try {
        std::unique_ptr<Engine::Backend> backend;
        if (options.Headless) {
            Engine::HeadlessOptions headless;
            headless.Width = width;
            headless.Height = height;
            // The gallery draws in headless mode too, and the check on GetWindow() below throws
            // when the loop has no window to draw with.
            headless.OffscreenRendering = true;
            backend = std::make_unique<Engine::HeadlessBackend>(headless);
        } else {
            Engine::WindowOptions window;
            window.Title = "Brindlefort UI gallery";
            window.Width = width;
            window.Height = height;
            window.FullScreen = options.FullScreen.value_or(false);
            backend = std::make_unique<Engine::WindowBackend>(window);
        }
        Engine::FrameLoop loop(std::move(backend));
        // A frame count of zero sets no budget, so the loop then runs until something else ends
        // it.
        if (options.Frames > 0) loop.SetFrameBudget(options.Frames);
        Engine::Window* window = loop.GetWindow();
        if (!window) throw std::runtime_error("gallery: no GL context");
        window->MakeCurrent();
        Engine::Services services;  // after the window: its GL objects go while the context lives

        auto& ui = Engine::UI::UISystem::Get();
        // The asset root has to be set before LoadTheme(), which comes next.
        if (!options.AssetsDir.empty()) Engine::Resources::SetAssetRoot(options.AssetsDir);
        ui.LoadTheme();
        ui.Install(loop);

        auto& world = Engine::World::Get();
        loop.AddSystem(Engine::Phase::Update, "world.update", [&] { world.RunUpdate(); });
        loop.AddSystem(Engine::Phase::Routines, "world.routines", [&] { world.RunRoutines(); });
        loop.AddSystem(Engine::Phase::LateUpdate, "world.late", [&] { world.RunLateUpdate(); });
        loop.AddSystem(Engine::Phase::Destroy, "world.destroy", [&] { world.FlushDestroyed(); });

        Gallery::Screen screen = Gallery::Build();
        // The counter below starts at 0 and only rises, so -1 never matches and no picture is
        // taken.
        const std::int64_t shotFrame =
            options.ScreenshotFile.empty() ? -1 : options.EffectiveScreenshotFrame();
        int frame = 0;
        loop.AddSystem(
            Engine::Phase::LateUpdate, "gallery",
            [&] { Gallery::Animate(screen, frame, Engine::Time::UnscaledTime()); },
            Engine::FrameLoop::kOrderLast);
        auto shoot = [&] {
            Engine::ScreenshotHook::Take(options.ScreenshotFile);  // the renderer set the hook
            Engine::Log::Info("gallery: screenshot " + options.ScreenshotFile.string() + " (" +
                              std::to_string(ui.LastFrameStats().DrawCalls) + " UI draw calls)");
        };
        // The renderer clears with a camera of its own and draws the UI as its overlay pass.
        Engine::Renderer renderer(window->GetGLApi());
        renderer.Install(loop);
        Engine::CameraView background;
        background.ClearColor = {0.09f, 0.12f, 0.15f, 1.0f};
        background.CullingMask = 0;  // Only clears: the 3D preview lives on layer 1.
        // The raw image shows a camera's render texture: a few low-poly crates on a ground plate.
        auto target = std::make_shared<Engine::RenderTexture>(640, 360, 24);
        Engine::CameraView previewCamera;
        previewCamera.Target = target;
        previewCamera.Position = {0.0f, 2.2f, -5.5f};
        // Pitches the +Z direction down by 20 degrees. From 2.2 up and 5.5 back, the view line
        // drops about 2.0 on its way to z = 0, so it passes about 0.2 above the middle of the
        // plate.
        previewCamera.Rotation = glm::mat4_cast(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
        previewCamera.ClearColor = {0.98f, 0.62f, 0.32f, 1.0f};
        // This bit must match the layer given to DrawMesh below, which is 1; otherwise the preview
        // shows only its clear colour.
        previewCamera.CullingMask = 1u << 1;
        Engine::MeshData crates;
        Engine::MeshBuilder::AddPlane(crates, {9, 9}, {0.15f, 0.45f, 0.42f, 1});
        // The y offset of each solid is half its height (0.6 for 1.2, 0.8 for 1.6, and the radius
        // 0.5 for the sphere), which stands them on the plate.
        Engine::MeshBuilder::AddBox(crates, {1.2f, 1.2f, 1.2f}, {0.95f, 0.54f, 0.18f, 1},
                                    glm::translate(glm::mat4(1.0f), {-1.2f, 0.6f, 0.5f}));
        Engine::MeshBuilder::AddBox(crates, {0.8f, 1.6f, 0.8f}, {0.96f, 0.9f, 0.78f, 1},
                                    glm::translate(glm::mat4(1.0f), {0.9f, 0.8f, 0.0f}));
        Engine::MeshBuilder::AddSphere(crates, 0.5f, 8, 10, {0.16f, 0.65f, 0.59f, 1},
                                       glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, -1.2f}));
        auto crateMesh = Engine::Mesh::Create(crates, "gallery crates");
        auto crateMaterial = Engine::Material::Create("gallery crates");
        // Replaces the painted picture that Build() gave the raw image with the live render
        // texture.
        if (screen.preview) screen.preview->SetTexture(target->ColorTexture());
        // Adds both views and the mesh again every frame. The angle comes from unscaled time at 20
        // degrees a second, so a full turn takes 18 seconds.
        loop.AddSystem(
            Engine::Phase::LateUpdate, "gallery.camera",
            [&] {
                renderer.AddCameraView(previewCamera);
                renderer.AddCameraView(background);
                const float angle = 25.0f + 20.0f * Engine::Time::UnscaledTime();
                renderer.DrawMesh(*crateMesh, *crateMaterial,
                                  glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(0, 1, 0)),
                                  glm::vec4(1.0f), 1);
            },
            Engine::FrameLoop::kOrderLast);
        // The UI is drawn from inside the renderer's frame, at the screen size the overlay pass
        // reports.
        renderer.AddOverlayPass("ui", [&](const Engine::OverlayContext& o) { ui.Render(o.ScreenSize); });
        // Ordered last in the Render phase so the frame is drawn before it is captured. The
        // comparison comes before the increment, so a shot frame of 0 means the first frame.
        // Animate() reads this same counter.
        loop.AddSystem(
            Engine::Phase::Render, "gallery.shot",
            [&] {
                if (frame == shotFrame) shoot();
                ++frame;
            },
            Engine::FrameLoop::kOrderLast);
        loop.Run();
        // Frees the UI's GL objects while the window and its context still exist; the locals are
        // destroyed only after this.
        ui.ReleaseGl();
    } catch (const std::exception& e) {
        std::cerr << "gallery: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
