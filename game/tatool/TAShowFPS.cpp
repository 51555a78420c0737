#include "game/tatool/TAShowFPS.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

#include <cstdio>

namespace {
std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}
}  // namespace

void TAShowFPS::Awake() { Engine::Application::SetTargetFrameRate(kFrameRateCap); }

void TAShowFPS::Start() {
    m_lastUpdateShowTime = Engine::Time::RealtimeSinceStartup();
    const int half = Engine::Screen::Height() / 2;
    m_fps = {20.0f, static_cast<float>(half), 100.0f, 50.0f};
    m_dtime = {20.0f, static_cast<float>(half + 25), 100.0f, 50.0f};
    m_style.FontSize = 18;
    m_style.TextColor = {1.0f, 0.0f, 0.0f, 1.0f};
}

void TAShowFPS::Update() {
    ++m_frames;
    const float now = Engine::Time::RealtimeSinceStartup();
    const float elapsed = now - m_lastUpdateShowTime;
    if (elapsed >= m_updateTime) {
        m_FPS = static_cast<float>(m_frames) / elapsed;
        m_frameDeltaTime = elapsed / static_cast<float>(m_frames);
        m_frames = 0;
        m_lastUpdateShowTime = now;
    }
    // The immediate-mode pass: queued now, drawn over every canvas at the end of the frame (a
    // run without a renderer has no such pass, and would only pile the labels up).
    if (!Engine::Renderer::Current()) return;
    Engine::UI::Gui::Label(m_fps, FpsLabel(), m_style);
    Engine::UI::Gui::Label(m_dtime, IntervalLabel(), m_style);
}

std::string TAShowFPS::FpsLabel() const { return "FPS: " + TwoDecimals(m_FPS); }

std::string TAShowFPS::IntervalLabel() const { return "间隔: " + TwoDecimals(m_frameDeltaTime); }
