#pragma once
// A canvas at 1920x1080 (scale 1) in a fresh engine, and pointer helpers that drive the event
// system directly, one call per frame.

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

class UIFixture : public EngineFixture {
protected:
    Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::RectTransform* root = nullptr;

    void SetUp() override {
        ui.SetScreenSizeOverride(glm::vec2(1920, 1080));
        ui.LoadTheme();  // The generated theme (tests run in bin/).
        canvas = &Engine::UI::UIObjects::CreateCanvas("Canvas");
        root = &canvas->GetRectTransform();
    }

    void Pointer(glm::vec2 p, bool down, bool held, bool up, std::int64_t id = 1) {
        ui.Events().Process({Engine::UI::PointerSample{id, p, down, held, up}});
    }
    void Down(glm::vec2 p, std::int64_t id = 1) { Pointer(p, true, true, false, id); }
    void Move(glm::vec2 p, std::int64_t id = 1) { Pointer(p, false, true, false, id); }
    void Up(glm::vec2 p, std::int64_t id = 1) { Pointer(p, false, false, true, id); }
    void Tap(glm::vec2 p, std::int64_t id = 1) {
        Down(p, id);
        Up(p, id);
        ui.Events().Process({});  // The finger is gone on the next frame.
    }
    // A child placed by its centre in canvas units from the canvas's lower-left corner.
    Engine::UI::RectTransform& At(Engine::UI::RectTransform& rt, glm::vec2 center, glm::vec2 size) {
        rt.Place({0, 0}, {0.5f, 0.5f}, center, size);
        return rt;
    }
};
