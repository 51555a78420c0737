#pragma once
// The game's caches of loaded assets: the icon pictures given as files, the sounds its units
// play, the units' animator controllers, and the rest-pose bounds of the level props' models. Making one
// makes it the running one, until it is destroyed; the game makes it inside Game::GameServices, a tool that
// builds levels without the game beside its Engine::Services. The code that loads reaches it with
// GameCaches::Get(), which throws Engine::ServiceNotRunning while none lives, so nothing loaded
// outlives its owner (the textures go while the GL context lives).
//
//   Game::Core::GameCaches caches;     // after Engine::Services, destroyed after it
//   auto clip = Game::Core::GameCaches::Get().Sounds.Get(path, [&] { return AudioClip::Load(file); });
//
// One at a time: a second one throws std::logic_error. Main thread only.

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Engine {
class Texture;
}
namespace Engine::Audio {
class AudioClip;
}
namespace Engine::Anim {
class AnimatorController;
}

namespace Game::Core {

// Values by key, each made once by the loader given on its first ask. A loader that throws
// leaves nothing behind, so the next ask tries again.
template <class T, class Key = std::string>
class AssetCache {
public:
    template <class Load>
    const T& Get(const Key& key, Load&& load) {
        if (auto found = _values.find(key); found != _values.end()) return found->second;
        return _values.emplace(key, load()).first->second;
    }
    // The value of `key` if one was made, else null.
    const T* Find(const Key& key) const {
        auto found = _values.find(key);
        return found != _values.end() ? &found->second : nullptr;
    }
    // Drops the value of `key` (one found stale); the next Get makes it again.
    void Forget(const Key& key) { _values.erase(key); }
    std::size_t Count() const { return _values.size(); }

private:
    std::map<Key, T> _values;
};

// A rigid model's bounds in its root's frame.
struct ModelBox {
    glm::vec3 Center{0.0f};
    glm::vec3 Size{0.0f};
};

class GameCaches {
public:
    GameCaches();
    ~GameCaches();
    GameCaches(const GameCaches&) = delete;
    GameCaches& operator=(const GameCaches&) = delete;

    // The living one. Throws Engine::ServiceNotRunning while none lives.
    static GameCaches& Get();

    AssetCache<std::shared_ptr<Engine::Texture>> IconPictures;
    AssetCache<std::shared_ptr<const Engine::Audio::AudioClip>> Sounds;
    // By model file and walking speed (the walk states play at the rate of the speed).
    AssetCache<std::shared_ptr<const Engine::Anim::AnimatorController>, std::pair<std::string, float>>
        AnimatorControllers;
    AssetCache<ModelBox> ModelBoxes;
};

}  // namespace Game::Core
