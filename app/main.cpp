// The Brindlefort executable.

#include "app/GameLaunch.h"

#ifdef __EMSCRIPTEN__
#include <string_view>
#include <vector>

namespace {

// The browser build keeps its data in the page's lasting storage, mounted at /data by the page,
// and its log in memory (the browser's console shows every line anyway).
std::vector<const char*> WithPageDefaults(int argc, char** argv) {
    std::vector<const char*> args(argv, argv + argc);
    auto given = [&](std::string_view option) {
        for (const char* arg : args)
            if (option == arg) return true;
        return false;
    };
    if (!given("--data-dir")) args.insert(args.end(), {"--data-dir", "/data"});
    if (!given("--log")) args.insert(args.end(), {"--log", "/tmp/brindlefort.log"});
    return args;
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    const std::vector<const char*> args = WithPageDefaults(argc, argv);
    return Engine::Launch(static_cast<int>(args.size()), args.data(), App::GameLaunchSettings());
#else
    return Engine::Launch(argc, argv, App::GameLaunchSettings());
#endif
}
