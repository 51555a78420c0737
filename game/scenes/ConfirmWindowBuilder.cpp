#include "game/scenes/ConfirmWindowBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "game/core/ui/GameView.h"
#include "game/ui/UiKit.h"
#include "game/ui/hud/ConfirmHudView.h"
#include "game/ui/hud/ResetProgressHudMediator.h"

namespace Game::Scenes {

using namespace Engine::UI;
namespace Objects = Engine::UI::UIObjects;

namespace {

constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec2 kPanelSize{1000.0f, 470.0f};
constexpr glm::vec2 kButtonSize{400.0f, 110.0f};

}  // namespace

// Fills the view's private parts (the view names this its builder).
struct ConfirmWindowParts {
    static void Build(Game::UI::GameView& gameView, glm::vec2 referenceResolution, int sortingOrder) {
        Canvas& canvas = Objects::CreateCanvas("ConfirmCanvas", referenceResolution);
        canvas.SetSortingOrder(sortingOrder);
        // Modal: the backdrop takes every tap meant for what lies under it.
        Image& backdrop = Objects::CreateImage("ConfirmHud", canvas.GetRectTransform(), "", kShade);
        backdrop.GetRectTransform().Stretch();
        auto& view = backdrop.GetGameObject().AddComponent<Game::UI::Hud::ConfirmHudView>();

        Image& panel = Objects::CreateImage("Panel", backdrop.GetRectTransform(), "Panel");
        panel.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, kPanelSize);
        RectTransform& rect = panel.GetRectTransform();
        auto text = [&rect](const char* name, int size, float top, float height,
                            glm::vec4 color) -> LocalizedText& {
            LocalizedText& t =
                Objects::CreateLocalizedText(name, rect, "", size, TextAnchor::MiddleCenter, color);
            t.GetRectTransform().Place({0.5f, 1}, {0.5f, 1}, {0, top}, {kPanelSize.x - 100, height});
            t.SetRaycastTarget(false);
            return t;
        };
        view._title = &text("Title", 56, -36, 84, UiKit::kCream);
        view._info = &text("Info", 32, -130, 140, UiKit::kMuted);
        view._info->SetBestFit(true, 24, 32);

        // The step that cannot be undone on the left in grey; the safe one lit on the right,
        // where a quick tap lands.
        Button& confirm = UiKit::LocalizedButton(rect, "ConfirmButton", "", "ButtonGrey", 38);
        confirm.GetComponent<RectTransform>()->Place({0.5f, 0}, {1, 0}, {-24, 44}, kButtonSize);
        Button& cancel = UiKit::LocalizedButton(rect, "CancelButton", "", "ButtonOrange", 38);
        cancel.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 0}, {24, 44}, kButtonSize);
        view._confirmButton = &confirm;
        view._cancelButton = &cancel;
        view._confirmLabel = confirm.GetGameObject().GetComponentInChildren<LocalizedText>();
        view._cancelLabel = cancel.GetGameObject().GetComponentInChildren<LocalizedText>();
        // Words until a question gives its own, so no label ever shows a bare key.
        view.SetWords(Game::UI::Hud::ResetProgressHudMediator::Question());

        gameView.Huds.push_back(&view);
        backdrop.GetGameObject().SetActive(false);
    }
};

void BuildConfirmWindow(Game::UI::GameView& gameView, glm::vec2 referenceResolution, int sortingOrder) {
    ConfirmWindowParts::Build(gameView, referenceResolution, sortingOrder);
}

}  // namespace Game::Scenes
