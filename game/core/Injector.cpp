/*
 * Holds the slow paths of injection: collecting the points of a runtime type met for the first
 * time, and wording the two failures.
 */
#include "game/core/Injector.h"

#include "game/core/TypeName.h"

#include <string>

namespace Injection {

namespace {
constexpr std::size_t kInitialCapacity = 100;
}

Injector::Injector(Context& context) : _context(context) { _fieldsMap.reserve(kInitialCapacity); }

const std::vector<InjectionPoint>& Injector::MapFields(const Injectable& value) {
    InjectionPoints points;
    value.CollectInjectionPoints(points);
    // The key is the dynamic type, so a derived object gets its own entry. Rehashing does not move
    // mapped vectors, so the returned reference stays valid as types are added.
    return _fieldsMap.emplace(std::type_index(typeid(value)), points.Take()).first->second;
}

void Injector::ThrowNull(const std::type_info& type) {
    throw InjectionError("Injector.Inject: the value to inject is null (a " + TypeName(type) + ")");
}

void Injector::ThrowPointFailed(const Injectable& value, const InjectionPoint& point,
                                const InjectionError& error) {
    throw InjectionError("Injector.Inject: cannot fill the " + TypeName(point.type) + " point of " +
                         TypeName(typeid(value)) + ": " + error.what());
}

}  // namespace Injection
