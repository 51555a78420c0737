// The renderer's showcase: a yard with props, a crowd of zombies of every kind, four survivors
// firing (muzzle flashes, tracers with trails), blood, a range ring; lit, shadowed and fogged.
// Takes the game's command line plus:
//   --agents N           zombies in the crowd (default 120)
//   --chase              the zombies chase a survivor over the navigation mesh and die as
//                        ragdolls (see ChaseCrowd.h); arrows/WASD or a held mouse button drive it
//   --first-frame-time   print "first-frame-ms <ms since start>" after the first frame is
//                        presented, then quit (the start-up figure of the benchmark)
//
//   SDL_VIDEODRIVER=offscreen showcase --headless --frames 90 --screenshot shot.png --agents 300

#include "ChaseCrowd.h"
#include "ShowcaseScene.h"

#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const auto g_start = std::chrono::steady_clock::now();

// Takes the showcase's own options out of argv, leaving the game's for Launch.
bool TakeOptions(int argc, char** argv, std::vector<char*>& rest, Showcase::Options& options,
                 bool& firstFrame, bool& chase) {
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--agents" || arg.rfind("--agents=", 0) == 0) {
            std::string value =
                arg == "--agents" ? (i + 1 < argc ? argv[++i] : "") : std::string(arg.substr(9));
            char* end = nullptr;
            long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || n < 0 || n > 100000) {
                std::cerr << "showcase: --agents needs a number of zombies from 0 to 100000, not \"" << value
                          << "\"\n";
                return false;
            }
            options.Agents = int(n);
        } else if (arg == "--chase") {
            chase = true;
        } else if (arg == "--first-frame-time") {
            firstFrame = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Showcase::Options options;
    bool firstFrame = false;
    bool chase = false;
    std::vector<char*> rest;
    if (!TakeOptions(argc, argv, rest, options, firstFrame, chase)) return Engine::kExitUsage;

    std::unique_ptr<Showcase::Scene> scene;
    std::unique_ptr<Showcase::ChaseCrowd> chaseCrowd;
    Engine::LaunchSettings settings;
    settings.program = "showcase";
    settings.windowTitle = "Brindlefort renderer showcase";
    settings.setup = [&](Engine::FrameLoop& loop, const Engine::LaunchOptions& launch) {
        if (launch.seed) options.Seed = std::uint32_t(*launch.seed);
        if (!Engine::Renderer::Current()) {
            Engine::Log::Warning("showcase: no GL context (headless without --screenshot): nothing is drawn");
            return;
        }
        Showcase::Options sceneOptions = options;
        if (chase) sceneOptions.Agents = 0;  // the chase brings its own crowd
        scene = std::make_unique<Showcase::Scene>(sceneOptions);
        loop.AddSystem(Engine::Phase::Update, "showcase", [&] { scene->Update(Engine::Time::DeltaTime()); });
        if (chase) {
            chaseCrowd = std::make_unique<Showcase::ChaseCrowd>(options.Agents, options.Seed);
            loop.AddSystem(Engine::Phase::Update, "chase",
                           [&] { chaseCrowd->Update(Engine::Time::DeltaTime()); });
        }
        if (firstFrame)
            loop.AddSystem(Engine::Phase::Pacing, "first frame", [&loop] {
                // Pacing runs after the frame was presented.
                double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start)
                        .count();
                std::printf("first-frame-ms %.1f\n", ms);
                std::fflush(stdout);
                loop.RequestQuit();
            });
    };
    int code = Engine::Launch(int(rest.size()), rest.data(), settings);
    chaseCrowd.reset();
    scene.reset();
    // The scene's objects go now, while the services' registries they leave still exist.
    Engine::World::Get().Reset();
    Engine::Navigation::Reset();
    return code;
}
