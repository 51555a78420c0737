// The Brindlefort executable.

#include "app/GameLaunch.h"

int main(int argc, char** argv) { return Engine::Launch(argc, argv, App::GameLaunchSettings()); }
