#include "engine/scene/Object.h"

namespace Engine {

std::vector<std::uint32_t> Object::s_generations;
std::vector<std::uint32_t> Object::s_freeSlots;

Object::Object() {
    if (!s_freeSlots.empty()) {
        _slot = s_freeSlots.back();
        s_freeSlots.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(s_generations.size());
        s_generations.push_back(1);
    }
    _generation = s_generations[_slot];
}

Object::Object(std::string name) : Object() { _name = std::move(name); }

Object::Object(const Object& other) : Object() { _name = other._name; }

Object::~Object() { Kill(); }

void Object::Kill() {
    if (!Exists()) return;
    ++s_generations[_slot];
    s_freeSlots.push_back(_slot);
}

}  // namespace Engine
