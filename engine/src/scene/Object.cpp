/*
 * Gives each object a slot number and the generation that slot has at that moment; killing the
 * object raises the slot's generation, so a remembered pair such as slot 3, generation 1 stops
 * matching once the slot stands at 2.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Handle.h"

#include <string>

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

// A copy is an object of its own: only the name carries over.
Object::Object(const Object& other) : Object() { _name = other._name; }

Object::~Object() { Kill(); }

void Object::Kill() {
    // Without this check a second Kill would list the slot twice, and two later objects would
    // share it.
    if (!Exists()) return;
    ++s_generations[_slot];
    s_freeSlots.push_back(_slot);
}

namespace Detail {

void ThrowHandleGone(std::string_view type, bool empty) {
    const std::string name(type);
    throw HandleError(empty ? "Handle<" + name + ">: dereferenced while empty (it was never given an object)"
                            : "Handle<" + name +
                                  ">: dereferenced after its object was destroyed; check it "
                                  "(if (handle) ...) or use Get() where it may be gone");
}

}  // namespace Detail

}  // namespace Engine
