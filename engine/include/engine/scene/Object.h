#pragma once
// Base of every scene object (GameObject and Component): a name and a liveness slot that
// Handle<T> checks, so references to destroyed objects read as gone instead of dangling.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

template <class T>
class Handle;
class GameObject;
class Component;

void Destroy(GameObject& object);
void Destroy(Component& component);

class Object {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: same name, its own liveness slot.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // False once the object was destroyed (at the end of the frame Destroy was called in).
    // Holders of a possibly destroyed object use Handle<T>::Exists() instead of this.
    bool Exists() const { return _slot < s_generations.size() && s_generations[_slot] == _generation; }

    // True between Engine::Destroy(...) and the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

protected:
    // Bumps the generation so every Handle to this object reads as gone. Called by the world
    // when the object is really destroyed (and by the destructor, at the latest).
    void Kill();

private:
    template <class T>
    friend class Handle;
    friend class World;
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    static bool IsLive(std::uint32_t slot, std::uint32_t generation) {
        return slot < s_generations.size() && s_generations[slot] == generation;
    }

    std::string _name;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
    bool _destroyPending = false;

    // Generation per slot; a slot is reused after its object dies, with the next generation.
    static std::vector<std::uint32_t> s_generations;
    static std::vector<std::uint32_t> s_freeSlots;
};

}  // namespace Engine
