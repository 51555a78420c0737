// The Brindlefort executable.

#include <iostream>

#include "app/Launch.h"

int main(int argc, char** argv) {
    Engine::LaunchSettings settings;
    settings.setup = [](Engine::FrameLoop&, const Engine::LaunchOptions&) {
        std::cout << "Brindlefort: the game itself is not built yet; running an empty scene.\n";
    };
    return Engine::Launch(argc, argv, settings);
}
