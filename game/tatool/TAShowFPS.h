#pragma once
// A developer overlay: the measured frames per second and the average frame interval, in red at
// the left edge of the screen, measured on the real clock every 0.05 s. While present it raises
// the frame-rate cap to 100. The game adds it with --show-fps or the settings' FPS switch.

#include "engine/scene/Behaviour.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <string>

class TAShowFPS : public Engine::Behaviour {
public:
    static constexpr int kFrameRateCap = 100;

    float FPS() const { return m_FPS; }
    float FrameDeltaTime() const { return m_frameDeltaTime; }
    const Engine::UI::Rect& FpsRect() const { return m_fps; }
    const Engine::UI::Rect& IntervalRect() const { return m_dtime; }
    // The two labels as drawn: "FPS: 50.00" and "间隔: 0.02".
    std::string FpsLabel() const;
    std::string IntervalLabel() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float m_lastUpdateShowTime = 0.0f;
    float m_updateTime = 0.05f;
    std::int32_t m_frames = 0;
    float m_frameDeltaTime = 0.0f;
    float m_FPS = 0.0f;
    Engine::UI::Rect m_fps{};
    Engine::UI::Rect m_dtime{};
    Engine::UI::GuiStyle m_style{};
};
