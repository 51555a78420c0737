#pragma once
// The injection points of one class: for each marked field, its declared type and how to assign
// it from a Context. Built once per runtime type by the Injector (Inject.h shows the declaration).

#include "game/core/Context.h"
#include "game/core/Injectable.h"

#include <type_traits>
#include <typeindex>
#include <vector>

namespace Injection {

struct InjectionPoint {
    std::type_index type;  // the field's declared type: the key it is resolved by
    void (*assign)(Injectable& self, const Context& context);
};

class InjectionPoints {
public:
    // Members are pointers to fields of type T* (Inject<T>) of a class derived from Injectable.
    template <auto... Members>
    void Add() {
        (AddOne<Members>(), ...);
    }

    const std::vector<InjectionPoint>& List() const { return _points; }
    std::vector<InjectionPoint>&& Take() { return std::move(_points); }

private:
    template <class M>
    struct FieldTraits;
    template <class C, class T>
    struct FieldTraits<T * C::*> {
        using Class = C;
        using Type = T;
    };

    template <auto Member>
    static void Assign(Injectable& self, const Context& context) {
        using Traits = FieldTraits<decltype(Member)>;
        static_cast<typename Traits::Class&>(self).*Member = context.Get<typename Traits::Type>();
    }

    template <auto Member>
    void AddOne() {
        using Traits = FieldTraits<decltype(Member)>;
        static_assert(std::is_base_of_v<Injectable, typename Traits::Class>,
                      "a class with injection points must derive from Injection::Injectable");
        _points.push_back({std::type_index(typeid(typename Traits::Type)), &Assign<Member>});
    }

    std::vector<InjectionPoint> _points;
};

}  // namespace Injection
