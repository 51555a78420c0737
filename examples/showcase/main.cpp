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

#include "ShowcaseLaunch.h"

#include "app/Launch.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Takes the showcase's own options out of argv, leaving the game's for Launch.
bool TakeOptions(int argc, char** argv, std::vector<char*>& rest, Showcase::LaunchChoices& choices) {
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
            choices.Scene.Agents = int(n);
        } else if (arg == "--chase") {
            choices.Chase = true;
        } else if (arg == "--first-frame-time") {
            choices.FirstFrame = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Showcase::LaunchChoices choices;
    std::vector<char*> rest;
    if (!TakeOptions(argc, argv, rest, choices)) return Engine::kExitUsage;
    return Engine::Launch(int(rest.size()), rest.data(), Showcase::MakeLaunchSettings(choices));
}
