#pragma once
// The holder of every screen view, on the game scene's entry object beside GameStartBehaviour:
// the main menu's bar, the views mediators drive (one scene object per view type), the
// on-screen joystick and the level camera. The game scene's builder fills it; it has no
// behaviour of its own.

#include "engine/scene/Behaviour.h"
#include "game/core/ui/BaseHud.h"

#include <cstddef>
#include <iterator>
#include <vector>

class Joystick;

namespace Game::Level {
class CameraController;
}

namespace Game::UI::Hud {
class MenuButtons;
}

namespace Game::UI {

class GameView : public Engine::Behaviour {
public:
    // The sequence of Huds as IHud, in array order; each enumeration starts at the first one.
    class HudSequence {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Hud::IHud*;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Hud::IHud*;

            Iterator() = default;
            explicit Iterator(std::vector<Hud::BaseHud*>::const_iterator at) : _at(at) {}
            Hud::IHud* operator*() const { return *_at; }
            Iterator& operator++() {
                ++_at;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++_at;
                return before;
            }
            bool operator==(const Iterator&) const = default;

        private:
            std::vector<Hud::BaseHud*>::const_iterator _at;
        };

        explicit HudSequence(const std::vector<Hud::BaseHud*>& huds) : _huds(&huds) {}
        Iterator begin() const { return Iterator(_huds->begin()); }
        Iterator end() const { return Iterator(_huds->end()); }

    private:
        const std::vector<Hud::BaseHud*>* _huds;
    };

    // The main menu's button bar, windows and preview camera.
    Hud::MenuButtons* mainMenuHudView = nullptr;
    // Every view a mediator can drive; set up by the scene.
    std::vector<Hud::BaseHud*> Huds;
    ::Joystick* Joystick = nullptr;
    Game::Level::CameraController* CameraController = nullptr;

    HudSequence AllHuds() const { return HudSequence(Huds); }
};

}  // namespace Game::UI
