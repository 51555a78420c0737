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
    try {
        if (g_session->Loop().RunFrame()) return;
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
