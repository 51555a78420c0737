// The browser build's run: the page calls one frame per display refresh, so the session lives
// beside the page's frame callback instead of in a blocking loop. What the page and the game
// say to each other (the page's script is web/shell/):
//   the game calls Module.brindlefortExit(code) when the run ends, Module.brindlefortFatal(text)
//   when an exception escapes a frame, and Module.brindlefortSyncData() after every save;
//   the page calls _brindlefort_web_pause(1 or 0) when it hides or shows the game.

#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/runtime/PageVisibility.h"
#include "engine/storage/KeyValueStore.h"

namespace Engine {
namespace {

std::unique_ptr<LaunchSession> g_session;  // the one run of the page, ended by its last frame

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, TellPageExit, (int code), {
    if (Module.brindlefortExit) Module.brindlefortExit(code);
});

EM_JS(void, TellPageFatal, (const char* text), {
    const message = UTF8ToString(text);
    console.error(message);
    if (Module.brindlefortFatal) Module.brindlefortFatal(message);
});

EM_JS(void, AskPageToSync, (), {
    if (Module.brindlefortSyncData) Module.brindlefortSyncData();
});

// A browser without a GPU (a software rasteriser, a headless test) accepts frames far faster
// than it draws them, and then stalls for seconds on a full command queue: a fence after each
// frame, and a page refresh that finds two frames still being drawn is left out, so the game's
// clock sees the frames as they reach the screen. On a phone the fences are done long before
// the next refresh.
EM_JS(int, FramesInFlight, (), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    const fences = Module.brindlefortFences || (Module.brindlefortFences = []);
    while (gl && fences.length && gl.getSyncParameter(fences[0], gl.SYNC_STATUS) === gl.SIGNALED)
        gl.deleteSync(fences.shift());
    return fences.length;
});

EM_JS(void, MarkFrameEnd, (), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    if (!gl) return;
    const fence = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (fence) Module.brindlefortFences.push(fence);
    gl.flush();
});

// clang-format on

constexpr int kMaxFramesInFlight = 2;
// A fence that never signals (a lost context) does not stop the game for more than about a second.
constexpr int kMaxRefreshesLeftOut = 60;
int g_refreshesLeftOut = 0;

void EndRun(int code) {
    emscripten_cancel_main_loop();
    g_session.reset();
    TellPageExit(code);
}

void Fatal(const std::string& what) {
    Log::Error("The game stopped: " + what);
    emscripten_cancel_main_loop();
    TellPageFatal(what.c_str());
    // Tearing down after a failed frame may fail again; the page shows the first message.
    try {
        if (g_session) g_session->Finish();
    } catch (...) {
    }
    g_session.reset();
}

void Frame() {
    if (!g_session) return;
    if (FramesInFlight() >= kMaxFramesInFlight && g_refreshesLeftOut < kMaxRefreshesLeftOut) {
        ++g_refreshesLeftOut;
        return;
    }
    g_refreshesLeftOut = 0;
    try {
        const bool goOn = g_session->Loop().RunFrame();
        MarkFrameEnd();
        if (goOn) return;
        EndRun(g_session->Finish());
    } catch (const std::exception& error) {
        Log::Exception(error);
        Fatal(error.what());
    } catch (...) {
        Fatal("an unknown error");
    }
}

}  // namespace

int RunSession(std::unique_ptr<LaunchSession> session) {
    g_session = std::move(session);
    KeyValueStore::SetSavedListener([](const std::filesystem::path&) { AskPageToSync(); });
    // 0: at the page's refresh rate; false: main returns, the page keeps calling frames.
    emscripten_set_main_loop(&Frame, 0, false);
    return kExitOk;
}

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void brindlefort_web_pause(int paused) {
    Engine::PageVisibility::SetHidden(paused != 0);
}
