#pragma once
// Builds the game scene (build index 0): the entry object with GameStartBehaviour, GameView and
// the music, the level camera rig, the menu camera with its light, the menu canvas (preview
// picture, the three windows, the button bar, the counters), the settings panel and the
// joystick. Numbers come from assets/Scenes/Game.json (GameSceneLayout); captions from the
// locale tables. Every view starts inactive: the states and mediators show them.

#include "game/scenes/GameSceneLayout.h"

namespace Engine {
class GameObject;
class Scene;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Game::UI {
class GameView;
}
namespace Game::UI::Hud {
class LevelSlotView;
class MenuButtons;
class PreviewHudView;
}  // namespace Game::UI::Hud

namespace Game::Scenes {

class GameSceneBuilder {
public:
    explicit GameSceneBuilder(GameSceneLayout layout) : _layout(std::move(layout)) {}

    // Builds into the scene being loaded (call from its scene builder).
    void Build();

    static constexpr const char* kEntryName = "GameStart";

private:
    void BuildCameraRig();
    Engine::GameObject& BuildMenuCamera();
    void BuildMenuCanvas(Engine::GameObject& menuCamera);
    void BuildButtonBar(Game::UI::Hud::MenuButtons& menu, Engine::UI::RectTransform& safeArea);
    Engine::UI::RectTransform& BuildWindow(Engine::UI::RectTransform& windows, const char* name);
    // Returns the window's safe area, where the shop's contents go.
    Engine::UI::RectTransform& BuildPreviewWindow(Game::UI::Hud::PreviewHudView& view,
                                                  Engine::UI::RectTransform& content, const char* title,
                                                  const PreviewPlace& place);
    void BuildWorldWindow(Engine::UI::RectTransform& window);
    Game::UI::Hud::LevelSlotView& BuildLevelSlotTemplate(Engine::UI::RectTransform& parent);
    void BuildCounters(Engine::UI::RectTransform& safeArea);
    void BuildSettings();
    void BuildJoystick();

    Engine::UI::RectTransform& SafeAreaOf(Engine::UI::RectTransform& parent);
    Engine::UI::Text& Caption(Engine::UI::RectTransform& parent, const char* key, int fontSize,
                              int alignment);

    GameSceneLayout _layout;
    Game::UI::GameView* _gameView = nullptr;
};

// The scene builder registered for build index 0.
void BuildGameScene(Engine::Scene& scene);

}  // namespace Game::Scenes
