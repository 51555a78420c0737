#pragma once
// Fills the injection points of objects from one Context (see Inject.h for declaring points).
//
//   Injection::Injector injector(context);
//   injector.Inject(&state);     // every point of state's runtime type, resolved again each call
//
// The points of a runtime type are collected once and cached for the injector's life. An
// injector does not own its context. Main thread only.

#include "game/core/Context.h"
#include "game/core/Injectable.h"
#include "game/core/InjectionError.h"
#include "game/core/InjectionPoints.h"

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Injection {

class Injector {
public:
    explicit Injector(Context& context);
    virtual ~Injector() = default;
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    // Assigns every injection point of value's runtime type. Fails on a null value and on a point
    // whose type the context cannot give; the points before that one keep their new values.
    // An object that is not Injectable has no points and is left alone.
    template <class Object>
    void Inject(Object* value) {
        if (!value) ThrowNull(typeid(Object));
        if constexpr (std::is_base_of_v<Injectable, Object>) {
            InjectPoints(*value);
        } else if constexpr (std::is_polymorphic_v<Object>) {
            if (auto* injectable = dynamic_cast<Injectable*>(value)) InjectPoints(*injectable);
        }
    }

    void InjectPoints(Injectable& value) {
        const std::vector<InjectionPoint>& points = TryToMapFields(value);
        const InjectionPoint* point = points.data();
        try {
            for (const InjectionPoint* end = point + points.size(); point != end; ++point) {
                point->assign(value, _context);
            }
        } catch (const InjectionError& error) {
            ThrowPointFailed(value, *point, error);
        }
    }

    Context& GetContext() const { return _context; }
    // How many runtime types have their point list cached.
    std::size_t CachedTypeCount() const { return _fieldsMap.size(); }

private:
    const std::vector<InjectionPoint>& TryToMapFields(const Injectable& value) {
        const auto found = _fieldsMap.find(std::type_index(typeid(value)));
        if (found != _fieldsMap.end()) return found->second;
        return MapFields(value);
    }
    const std::vector<InjectionPoint>& MapFields(const Injectable& value);

    [[noreturn]] static void ThrowNull(const std::type_info& type);
    [[noreturn]] static void ThrowPointFailed(const Injectable& value, const InjectionPoint& point,
                                              const InjectionError& error);

    Context& _context;
    std::unordered_map<std::type_index, std::vector<InjectionPoint>> _fieldsMap;
};

}  // namespace Injection
