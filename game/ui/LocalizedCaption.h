#pragma once
// Keeps a text label in the player's language: shows the locale table's text for its key while
// enabled and redraws when the language changes. Put it on the object of the Text.

#include "engine/base/CallbackList.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace Game::UI {

class LocalizedCaption : public Engine::Behaviour {
public:
    explicit LocalizedCaption(std::string key = {}) : _key(std::move(key)) {}
    LocalizedCaption(const LocalizedCaption& other) : Engine::Behaviour(other), _key(other._key) {}

    const std::string& Key() const { return _key; }
    void SetKey(std::string key);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Redraw();

    std::string _key;
    Engine::Subscription _onLocale;
};

// The text of `key` in the player's language.
std::string Tr(const std::string& key);

}  // namespace Game::UI
