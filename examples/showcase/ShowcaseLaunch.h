#pragma once
// The showcase's start-up settings for app/Launch: its scene (or the chase) built in setup and
// freed in teardown. Shared by the showcase executable and the determinism scenario test.

#include "ShowcaseScene.h"

#include "app/Launch.h"

namespace Showcase {

struct LaunchChoices {
    Options Scene;            // Agents, Seed (the command line's --seed replaces it), ...
    bool Chase = false;       // the zombies chase a survivor (ChaseCrowd.h)
    bool FirstFrame = false;  // print "first-frame-ms <ms since start>" after the first frame, quit
};

Engine::LaunchSettings MakeLaunchSettings(const LaunchChoices& choices);

}  // namespace Showcase
