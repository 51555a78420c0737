#include "game/ui/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "game/ui/hud/ButtonAnimation.h"

#include "engine/ui/RichText.h"

#include <algorithm>
#include <string_view>

namespace Game::Scenes::UiKit {

void UseThemeTextColors() {
    // The slots and panels are dark: the markup's "green" (next level's figures, MAX) and "red"
    // (kills still needed) are lightened to read on them and on the lit brown of a chosen slot.
    Engine::UI::RichText::SetNamedColor("green", {0.45f, 0.9f, 0.42f, 1.0f});
    Engine::UI::RichText::SetNamedColor("red", {1.0f, 0.45f, 0.38f, 1.0f});
}

glm::vec4 LabelColorOn(const char* sprite) {
    const std::string_view name = sprite ? sprite : "";
    return name == "ButtonOrange" || name == "ButtonTeal" || name == "ButtonGrey" ? kInk : kCream;
}

Engine::UI::Button& LocalizedButton(Engine::UI::RectTransform& parent, const char* name, const char* key,
                                    const char* sprite, int fontSize) {
    namespace Objects = Engine::UI::UIObjects;
    Engine::UI::Button& button = Objects::CreateButton(name, parent, "", sprite, fontSize);
    // The label in the player's language instead of the plain one.
    if (Engine::Transform* plain = button.GetTransform().Find("Label"))
        Engine::DestroyImmediate(plain->GetGameObject());
    Engine::UI::Text& label =
        Objects::CreateLocalizedText("Label", *button.GetComponent<Engine::UI::RectTransform>(), key,
                                     fontSize, Engine::UI::TextAnchor::MiddleCenter, LabelColorOn(sprite));
    label.GetRectTransform().Stretch(12, 6, 12, 6);
    label.SetBestFit(true, std::min(24, fontSize), fontSize);
    label.SetRaycastTarget(false);
    button.GetGameObject().AddComponent<::ButtonAnimation>();
    return button;
}

}  // namespace Game::Scenes::UiKit
