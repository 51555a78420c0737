// The Brindlefort executable.

#include "app/GameLaunch.h"

#ifdef __EMSCRIPTEN__
#include <vector>
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In a page the page names the data folder, where it mounts the lasting storage
    // (web/shell/args.js); the log stays in memory, as the browser's console shows every line.
    std::vector<const char*> args(argv, argv + argc);
    args.insert(args.end(), {"--log", "/tmp/brindlefort.log"});
    return Engine::Launch(static_cast<int>(args.size()), args.data(), App::GameLaunchSettings());
#else
    return Engine::Launch(argc, argv, App::GameLaunchSettings());
#endif
}
