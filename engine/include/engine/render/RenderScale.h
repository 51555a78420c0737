#pragma once
// The render scale: the share of the window's width and height the 3D view is drawn at. Below
// 100 % the screen's cameras draw into an offscreen target of that size, which is then stretched
// over the window with linear filtering; the overlays (the UI) are always drawn at the window's
// full resolution on top.
//
// The setting is either a fixed percentage (50..100 in steps of 10) or automatic. Automatic
// watches how long drawn frames take (the frame loop's work, pacing left out), smoothed:
//   - down one step quickly: the smoothed time over the budget (by more than OverShare) for
//     OverFrames frames running;
//   - up one step slowly: for RoomFrames frames running, the smoothed time with its pixel part
//     (PixelShare of it) grown by the next step's pixel count still well under the budget
//     (RoomShare of it);
//   - a step up that is undone soon after doubles the wait before the next one (to at most
//     MaxRoomFrames), so the scale does not swing between two steps; once a step up has held
//     for MaxRoomFrames the wait is back to RoomFrames;
//   - each change restarts the smoothing and ignores the next SettleFrames frames, which still
//     show the old size's cost or the new target being made.
// A single long frame (a load) counts as at most SpikeCapMs, so it alone never lowers the scale,
// and the first LoadHoldFrames frames after a scene has loaded (its first shaders, textures and
// pools) are not counted at all (HoldForLoad, called by the renderer on SceneLoaded).
//
//   Engine::RenderScale::SetSetting(Engine::RenderScaleController::kAutomatic);  // the player's choice
//   controller.SetSetting(Engine::RenderScale::Setting());
//   controller.AddFrame(loop.LastFrameMilliseconds());                 // once per drawn frame
//   glm::ivec2 size = Engine::RenderScaleController::ScaledSize(screen, controller.Percent());

#include <glm/vec2.hpp>

#include <optional>

namespace Engine {

class RenderScaleController {
public:
    static constexpr int kAutomatic = 0;
    static constexpr int kMinPercent = 50;
    static constexpr int kMaxPercent = 100;
    static constexpr int kStepPercent = 10;

    struct Tuning {
        double BudgetMs = 33.0;  // a frame at 30 frames per second
        // Over budget means over this share of it: a frame that waited for a 60 Hz display's
        // second refresh takes 33.3 ms, and that is the 30 fps target met, not overload.
        double OverShare = 1.05;
        double Smoothing = 0.2;  // weight of the newest frame in the smoothed time
        double SpikeCapMs = 66.0;
        int OverFrames = 6;
        double RoomShare = 0.75;
        // The share of a frame's time taken to go with the pixels drawn when guessing what the
        // next step up costs. Half: a frame wholly bound by its pixels still fits the budget
        // after a step up allowed this way (three quarters of 33 ms times 1.44 / 1.22).
        double PixelShare = 0.5;
        int RoomFrames = 150;
        int MaxRoomFrames = 1200;
        int SettleFrames = 3;
        int LoadHoldFrames = 45;
    };

    RenderScaleController() : RenderScaleController(Tuning{}) {}
    explicit RenderScaleController(const Tuning& tuning);

    // kAutomatic, or a percentage (put to the nearest step within 50..100). Choosing automatic
    // starts it at 100 %; the same setting again changes nothing.
    void SetSetting(int percent);
    int Setting() const { return _setting; }
    bool IsAutomatic() const { return _setting == kAutomatic; }

    // One drawn frame took this long (milliseconds); only automatic listens.
    void AddFrame(double milliseconds);
    // A scene has just loaded: its next LoadHoldFrames frames are not counted, and what was
    // counted so far towards a step up or down starts again.
    void HoldForLoad();

    // The scale to draw the next frame at.
    int Percent() const { return _percent; }
    float Scale() const { return static_cast<float>(_percent) / 100.0f; }
    // The smoothed frame time automatic decides by (0 before its first frame).
    double SmoothedMilliseconds() const { return _smoothed; }
    // Frames of room needed now before a step up (grows after steps up that did not hold).
    int RoomWait() const { return _roomWait; }
    const Tuning& GetTuning() const { return _tuning; }

    // The nearest step within 50..100 (kAutomatic is not a step: it reads 100).
    static int NearestStep(int percent);
    // A size scaled by `percent`, rounded, at least 1x1.
    static glm::ivec2 ScaledSize(glm::ivec2 size, int percent);

private:
    void Change(int percent);

    Tuning _tuning;
    int _setting = kAutomatic;
    int _percent = kMaxPercent;
    double _smoothed = 0.0;
    bool _primed = false;  // the smoothing has a first frame since the last change
    int _settle = 0;
    int _over = 0;
    int _room = 0;
    int _roomWait = 0;
    long long _sinceUp = -1;  // frames since the last step up (-1: none yet)
};

// The player's choice for the renderer, kept across renderers (the game sets it from its settings
// before or after the renderer exists). Automatic until set. A run's own choice (the command
// line's --render-scale) overrides it: Setting() is then the override, whatever is set. Main
// thread only.
namespace RenderScale {
void SetSetting(int percent);
void SetOverride(std::optional<int> percent);
int Setting();
}  // namespace RenderScale

}  // namespace Engine
