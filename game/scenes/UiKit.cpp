/*
 * Makes the shared button by taking an engine button without a caption and swapping its plain
 * label for a localized one.
 */
#include "game/scenes/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "game/ui/hud/ButtonAnimation.h"

namespace Game::Scenes::UiKit {

Engine::UI::Button& LocalizedButton(Engine::UI::RectTransform& parent, const char* name, const char* key,
                                    const char* sprite, int fontSize) {
    namespace Objects = Engine::UI::UIObjects;
    // The new label takes the name "Label" too, so the plain one has to be gone before it is
    // added; otherwise a later search by that name could find the wrong text.
    Engine::UI::Button& button = Objects::CreateButton(name, parent, "", sprite, fontSize);
    // The label in the player's language instead of the plain one.
    if (Engine::Transform* plain = button.GetTransform().Find("Label"))
        Engine::DestroyImmediate(plain->GetGameObject());
    Engine::UI::Text& label =
        Objects::CreateLocalizedText("Label", *button.GetComponent<Engine::UI::RectTransform>(), key,
                                     fontSize, Engine::UI::TextAnchor::MiddleCenter, kCream);
    label.GetRectTransform().Stretch(12, 6, 12, 6);
    label.SetBestFit(true, 16, fontSize);
    // Taps on the words have to reach the button under them.
    label.SetRaycastTarget(false);
    button.GetGameObject().AddComponent<::ButtonAnimation>();
    return button;
}

}  // namespace Game::Scenes::UiKit
