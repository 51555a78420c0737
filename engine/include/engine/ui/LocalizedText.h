#pragma once
// A text label whose content is a key looked up in the selected locale's string table. It
// shows the key's text while enabled and redraws when the player picks another language; a
// disabled label catches up when it is enabled again. Text set by hand stays until the next
// lookup (a change of key or of language).
//
//   auto& title = Engine::UI::UIObjects::CreateLocalizedText("Title", panel, "Settings");
//   title.SetKey("Language");          // redraws at once, in the current language

#include "engine/base/CallbackList.h"
#include "engine/ui/Text.h"

#include <string>

namespace Engine {
class Localization;
}

namespace Engine::UI {

class LocalizedText : public Text {
public:
    LocalizedText() = default;
    // A copy (an instantiated clone) shows the same key and listens on its own once enabled.
    LocalizedText(const LocalizedText& other);

    const std::string& GetKey() const { return _key; }
    void SetKey(std::string key);

    // The localisation service to read from; Localization::Get() unless set. It must outlive
    // the label's enabled time.
    void SetLocalization(Localization& localization);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Localization& Service() const;
    void Listen();
    void Refresh();

    std::string _key;
    Localization* _localization = nullptr;
    Subscription _onLocaleChanged;
};

}  // namespace Engine::UI
