#pragma once
// A line along the top of the screen, over the menu and the level's screens alike, that tells
// the player their progress is not being saved and why (the disk is full, the data folder is
// read-only, the disk could not be written). It shows from the failed save (or from a store
// opened read-only) until a save gets through: the store keeps what it could not write and
// tries again at the next save point and before quitting.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine::UI {
class Text;
}

namespace Game::UI {

class SaveNotice : public Engine::Behaviour {
public:
    // Makes the notice on its own canvas above the game's, hidden until a save fails.
    static SaveNotice& Build();

    // The locale table key of what the player sees now; empty while saves get through.
    static const char* MessageKey();

protected:
    void Update() override;

private:
    Engine::Handle<Engine::UI::Text> _text;
    const char* _shown = nullptr;
};

}  // namespace Game::UI
