// The showcase's start-up settings.

#include "ShowcaseLaunch.h"

#include "ChaseCrowd.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace Showcase {

namespace {

const auto g_start = std::chrono::steady_clock::now();

// What one run builds; setup and teardown share it.
struct Run {
    LaunchChoices Choices;
    std::unique_ptr<Scene> Yard;
    std::unique_ptr<ChaseCrowd> Chase;
};

void Setup(Run& run, Engine::FrameLoop& loop, const Engine::LaunchOptions& launch) {
    Options options = run.Choices.Scene;
    if (launch.Seed) options.Seed = std::uint32_t(*launch.Seed);
    if (!Engine::Renderer::Current()) {
        Engine::Log::Warning("showcase: no GL context: nothing is built or drawn");
        return;
    }
    Options sceneOptions = options;
    if (run.Choices.Chase) sceneOptions.Agents = 0;  // the chase brings its own crowd
    run.Yard = std::make_unique<Scene>(sceneOptions);
    Scene* yard = run.Yard.get();
    loop.AddSystem(Engine::Phase::Update, "showcase", [yard] { yard->Update(Engine::Time::DeltaTime()); });
    if (run.Choices.Chase) {
        run.Chase = std::make_unique<ChaseCrowd>(options.Agents, options.Seed);
        ChaseCrowd* chase = run.Chase.get();
        loop.AddSystem(Engine::Phase::Update, "chase", [chase] { chase->Update(Engine::Time::DeltaTime()); });
    }
    if (run.Choices.FirstFrame)
        loop.AddSystem(Engine::Phase::Pacing, "first frame", [&loop] {
            // Pacing runs after the frame was presented.
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
            std::printf("first-frame-ms %.1f\n", ms);
            std::fflush(stdout);
            loop.RequestQuit();
        });
}

}  // namespace

Engine::LaunchSettings MakeLaunchSettings(const LaunchChoices& choices) {
    auto run = std::make_shared<Run>();
    run->Choices = choices;
    Engine::LaunchSettings settings;
    settings.Program = "showcase";
    settings.WindowTitle = "Brindlefort renderer showcase";
    // The showcase is its renderer: a headless run builds it with an offscreen GL context ...
    settings.HeadlessRendering = true;
    settings.HeadlessDrawing = false;  // ... but draws only the frame a --screenshot asks for
    settings.Setup = [run](Engine::FrameLoop& loop, const Engine::LaunchOptions& launch) {
        Setup(*run, loop, launch);
    };
    settings.Teardown = [run] {
        run->Chase.reset();
        run->Yard.reset();
    };
    return settings;
}

}  // namespace Showcase
