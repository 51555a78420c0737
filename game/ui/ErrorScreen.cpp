#include "game/ui/ErrorScreen.h"

#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "game/ui/Tr.h"
#include "game/ui/UiKit.h"

#include <exception>

namespace Game::UI::ErrorScreen {

namespace {

namespace Objects = Engine::UI::UIObjects;
using Engine::UI::TextAnchor;

// Above every canvas of the game's (the cash prompt's is 30).
constexpr int kSortingOrder = 100;
constexpr glm::vec4 kBackdrop{0.06f, 0.07f, 0.09f, 0.96f};

Engine::Handle<Engine::GameObject> g_screen;

// The text in the player's language, or as it stands when the language cannot be had: choosing
// it reads the store, which may be the very thing that failed.
std::string Translated(const std::string& key) {
    try {
        return Tr(key);
    } catch (const std::exception&) {
        return key;
    }
}

void Build(const std::string& title, const std::string& message, std::function<void()> backToMenu) {
    Engine::UI::Canvas& canvas = Objects::CreateCanvas("ErrorCanvas", {1280, 720});
    canvas.SetSortingOrder(kSortingOrder);
    Engine::UI::RectTransform& root = canvas.GetRectTransform();
    // The backdrop takes every tap meant for what lies behind it.
    Engine::UI::Image& backdrop = Objects::CreateImage("ErrorScreen", root, "", kBackdrop);
    backdrop.GetRectTransform().Stretch();
    Engine::UI::RectTransform& rect = backdrop.GetRectTransform();

    Engine::UI::Text& caption = Objects::CreateText("ErrorTitle", rect, Translated(title), 44,
                                                    TextAnchor::MiddleCenter, Scenes::UiKit::kCream);
    caption.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, -60}, {1100, 80});
    Engine::UI::Text& text = Objects::CreateText("ErrorMessage", rect, message, 26, TextAnchor::MiddleCenter,
                                                 Scenes::UiKit::kMuted);
    text.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {1100, 380});
    text.SetBestFit(true, 12, 26);

    const bool toMenu = static_cast<bool>(backToMenu);
    Engine::UI::Button& button =
        Objects::CreateButton("ErrorButton", rect, Translated(toMenu ? "Back to menu" : "Quit"),
                              toMenu ? "ButtonOrange" : "ButtonGrey", 32);
    button.GetComponent<Engine::UI::RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {0, 48}, {420, 104});
    button.onClick.AddListener([back = std::move(backToMenu)] {
        if (Engine::GameObject* screen = g_screen.Get())
            Engine::Destroy(screen->GetTransform().GetRoot().GetGameObject());
        g_screen = {};
        if (back)
            back();
        else
            Engine::Application::Quit(Engine::kExitCannotStart);
    });
    g_screen = Engine::Handle<Engine::GameObject>(&backdrop.GetGameObject());
}

}  // namespace

void Show(const std::string& title, const std::string& message, std::function<void()> backToMenu) {
    // The first failure is the one to read; what follows from it would only bury it.
    if (IsShown() || Engine::Application::ExitCode() == Engine::kExitCannotStart) return;
    Engine::Log::Error(title + ": " + message);
    if (Engine::Application::IsHeadless()) {
        Engine::Application::Quit(Engine::kExitCannotStart);
        return;
    }
    // With no way back, the run has failed however the window is closed.
    if (!backToMenu) Engine::Application::SetExitCode(Engine::kExitCannotStart);
    try {
        Build(title, message, std::move(backToMenu));
    } catch (const std::exception& error) {
        // Without a screen to show it on, the run cannot go on either.
        Engine::Log::Exception(error);
        Engine::Application::Quit(Engine::kExitCannotStart);
    }
}

bool IsShown() { return static_cast<bool>(g_screen.Get()); }

}  // namespace Game::UI::ErrorScreen
