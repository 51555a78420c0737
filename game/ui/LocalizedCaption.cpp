/*
 * Draws a key's text on enabling, then again at each locale change until disabled.
 */
#include "game/ui/LocalizedCaption.h"

#include "engine/resources/Localization.h"
#include "engine/ui/Text.h"

namespace Game::UI {

std::string Tr(const std::string& key) { return Engine::Localization::Get().GetString(key); }

void LocalizedCaption::SetKey(std::string key) {
    _key = std::move(key);
    // A disabled caption only stores the key; OnEnable draws it later.
    if (IsActiveAndEnabled()) Redraw();
}

void LocalizedCaption::OnEnable() {
    Redraw();
    _onLocale =
        Engine::Localization::Get().LocaleChanged().Subscribe([this](const Engine::Locale&) { Redraw(); });
}

// Ends the subscription, whose callback captures this.
void LocalizedCaption::OnDisable() { _onLocale.Reset(); }

void LocalizedCaption::Redraw() {
    if (auto* text = GetComponent<Engine::UI::Text>()) text->SetText(Tr(_key));
}

}  // namespace Game::UI
