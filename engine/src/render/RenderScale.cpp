#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
int g_setting = RenderScaleController::kAutomatic;
std::optional<int> g_override;

int AsSetting(int percent) {
    return percent == RenderScaleController::kAutomatic ? percent
                                                        : RenderScaleController::NearestStep(percent);
}
}  // namespace

RenderScaleController::RenderScaleController(const Tuning& tuning)
    : _tuning(tuning), _roomWait(std::max(tuning.RoomFrames, 1)) {}

int RenderScaleController::NearestStep(int percent) {
    if (percent == kAutomatic) return kMaxPercent;
    const int clamped = std::clamp(percent, kMinPercent, kMaxPercent);
    const int steps = (clamped - kMinPercent + kStepPercent / 2) / kStepPercent;
    return kMinPercent + steps * kStepPercent;
}

glm::ivec2 RenderScaleController::ScaledSize(glm::ivec2 size, int percent) {
    auto scale = [percent](int side) {
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * percent / 100.0)));
    };
    return {scale(size.x), scale(size.y)};
}

void RenderScaleController::SetSetting(int percent) {
    const int setting = percent == kAutomatic ? kAutomatic : NearestStep(percent);
    if (setting == _setting) return;
    _setting = setting;
    _roomWait = std::max(_tuning.RoomFrames, 1);
    _sinceUp = -1;
    Change(setting == kAutomatic ? kMaxPercent : setting);
}

void RenderScaleController::Change(int percent) {
    _percent = percent;
    _primed = false;  // the smoothed time stays readable until the next frame replaces it
    _settle = _tuning.SettleFrames;
    _over = 0;
    _room = 0;
}

void RenderScaleController::HoldForLoad() {
    _settle = std::max(_settle, _tuning.LoadHoldFrames);
    _primed = false;
    _over = 0;
    _room = 0;
}

void RenderScaleController::AddFrame(double milliseconds) {
    if (!IsAutomatic()) return;
    if (_sinceUp >= 0 && ++_sinceUp > _tuning.MaxRoomFrames) {
        // The last step up has long held: the next may be tried as soon as at first.
        _roomWait = std::max(_tuning.RoomFrames, 1);
        _sinceUp = -1;
    }
    if (_settle > 0) {
        --_settle;
        return;
    }
    // Not a number or negative (a clock that stepped back) carries no news about the load.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0) return;
    const double sample = std::min(milliseconds, _tuning.SpikeCapMs);
    _smoothed = _primed ? _smoothed + _tuning.Smoothing * (sample - _smoothed) : sample;
    _primed = true;

    if (_smoothed > _tuning.BudgetMs * _tuning.OverShare) {
        _room = 0;
        if (++_over >= _tuning.OverFrames && _percent > kMinPercent) {
            // Undone before it had held as long as it waited: wait twice as long next time.
            if (_sinceUp >= 0 && _sinceUp <= _roomWait)
                _roomWait = std::min(_roomWait * 2, std::max(_tuning.MaxRoomFrames, _roomWait));
            _sinceUp = -1;
            Change(_percent - kStepPercent);
        }
        return;
    }
    _over = 0;
    if (_percent >= kMaxPercent) return;
    // What the next step up would likely cost: its pixel part grows with the pixel count.
    const double ratio = static_cast<double>(_percent + kStepPercent) / _percent;
    const double grown = 1.0 - _tuning.PixelShare + _tuning.PixelShare * ratio * ratio;
    if (_smoothed * grown >= _tuning.BudgetMs * _tuning.RoomShare) {
        _room = 0;
        return;
    }
    if (++_room >= _roomWait) {
        Change(_percent + kStepPercent);
        _sinceUp = 0;
    }
}

namespace RenderScale {

void SetSetting(int percent) { g_setting = AsSetting(percent); }

void SetOverride(std::optional<int> percent) {
    g_override = percent ? std::optional<int>(AsSetting(*percent)) : std::nullopt;
}

int Setting() { return g_override.value_or(g_setting); }

}  // namespace RenderScale

}  // namespace Engine
