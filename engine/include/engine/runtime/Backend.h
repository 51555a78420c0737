#pragma once
// What the frame loop asks of the platform: events and input, the clock, presenting a frame and
// pacing. Two implementations: WindowBackend (SDL2 window with a GL context) and HeadlessBackend
// (no window, a driven clock; optionally a hidden GL context for screenshots).

namespace Engine {

class Window;

class Backend {
public:
    virtual ~Backend() = default;

    // Called once before the first frame.
    virtual void Start() {}
    // Input phase: pump the platform's events into Input. Returns false when the platform asks
    // the run to end (window closed).
    virtual bool PumpEvents() = 0;
    // Real seconds since the backend started (monotonic). Headless: the driven clock.
    virtual double Now() = 0;
    // Unscaled length of the frame that begins now, measured from the previous call.
    virtual double BeginFrame() = 0;
    // After the Render phase: show the frame (swap buffers); nothing headless.
    virtual void Present() {}
    // Pacing phase: wait so that frames follow the target frame rate; nothing headless.
    virtual void Pace() {}
    // The window with the GL context, or nullptr when there is none.
    virtual Window* GetWindow() { return nullptr; }
    virtual bool IsHeadless() const = 0;
};

}  // namespace Engine
