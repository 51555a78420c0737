#include "engine/ui/LocalizedText.h"

#include "engine/resources/Localization.h"

namespace Engine::UI {

LocalizedText::LocalizedText(const LocalizedText& other)
    : Text(other), _key(other._key), _localization(other._localization) {}

void LocalizedText::SetKey(std::string key) {
    _key = std::move(key);
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::SetLocalization(Localization& localization) {
    _localization = &localization;
    if (IsActiveAndEnabled()) Listen();
}

Localization& LocalizedText::Service() const { return _localization ? *_localization : Localization::Get(); }

void LocalizedText::OnEnable() {
    Text::OnEnable();
    Listen();
}

void LocalizedText::Listen() {
    // Held by the label (and replacing an earlier one): it ends with the label, so a destroyed
    // label is never called.
    _onLocaleChanged = Service().LocaleChanged().Subscribe([this](const Locale&) { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    _onLocaleChanged.Reset();
    Text::OnDisable();
}

void LocalizedText::Refresh() {
    // No key yet: the label keeps whatever it shows.
    if (!_key.empty()) SetText(Service().GetString(_key));
}

}  // namespace Engine::UI
