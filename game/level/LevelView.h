#pragma once
// The component at the root of every level scene: the level's spawn points, its light, the
// rectangle the camera may follow into, the values of its LevelConfig, and the event through
// which the remaining time is announced each frame.
//
//   level.SetLvlConfig(config.Levels[i]);          // level loading, before play starts
//   level.ON_TIME_ELAPSED += MakeDelegate<&GamePlayHudMediator::OnTimeElapsed>(&hud);
//   level.FireTimeElapsed(endTime - now);           // the play state, every frame

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/config/LevelConfig.h"
#include "game/core/Action.h"
#include "game/level/camera/CameraBounds.h"

#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Game::Level {

class LevelView : public Engine::Behaviour {
public:
    // Raised once per frame while the level runs, with the seconds remaining (0 or less on the
    // frame that ends the level by time).
    Core::Action<float> ON_TIME_ELAPSED;

    LevelView() = default;
    // Scene data: the light, the node whose direct children are the spawn points, the bounds the
    // camera may follow into, and the ground drawn round the level (what the view must stay over;
    // zero extents: not known).
    LevelView(Engine::GameObject* light, Engine::Transform* spawnPointsHolder, CameraBounds cameraBounds,
              CameraBounds drawnGround = {});

    void SetLvlConfig(const Config::LevelConfig& config) { _config = config; }
    const Config::LevelConfig& LvlConfig() const { return _config; }

    Engine::GameObject* Light() const { return _light.Get(); }
    // The direct children of the holder, in child order, as they were when the view woke.
    const std::vector<Engine::Transform*>& SpawnPoints() const { return _spawnPoints; }
    const CameraBounds& CameraBoundsOfLevel() const { return _cameraBounds; }
    const CameraBounds& DrawnGround() const { return _drawnGround; }

    float Duration() const { return _config.Duration; }
    int EnemiesOnStart() const { return _config.EnemiesOnStart; }
    const Config::ImageRef& Icon() const { return _config.Icon; }
    float EnemySpawnRateMin() const { return _config.EnemySpawnRateMin; }
    float EnemySpawnRateMax() const { return _config.EnemySpawnRateMax; }

    // Raises ON_TIME_ELAPSED with `time`, the seconds remaining; nothing when nobody listens.
    void FireTimeElapsed(float time);

    void OnCloned(const Engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    Config::LevelConfig _config;
    Engine::Handle<Engine::GameObject> _light;
    Engine::Handle<Engine::Transform> _spawnPointsHolder;
    std::vector<Engine::Transform*> _spawnPoints;
    CameraBounds _cameraBounds;
    CameraBounds _drawnGround;
};

}  // namespace Game::Level
