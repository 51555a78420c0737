/*
 * Prefers the scaler's answer for the current screen size over the canvas's stored factor.
 */
#include "game/ui/CanvasScale.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace Game::UI {

float CanvasScale(const Engine::UI::Canvas* canvas) {
    if (!canvas) return 1.0f;
    float scale = canvas->GetScaleFactor();
    if (auto* scaler = canvas->GetComponent<Engine::UI::CanvasScaler>())
        scale = scaler->ScaleFactorFor(Engine::UI::UISystem::Get().ScreenSize());
    // The result is above zero, so SafeArea can divide by it.
    return scale > 0.0f ? scale : 1.0f;
}

}  // namespace Game::UI
