#pragma once
// The type-keyed registry of the run's objects, from which an Injector fills injection points.
//
//   Injection::Context context;                  // installs itself under Context
//   Injection::Injector injector(context);
//   context.Install(&injector, &timer, &stateManager);   // keys: the objects' runtime types
//   context.ApplyInstall();                      // injects every installed object
//   Timer& t = *context.Get<Timer>();
//
//   Injection::Context unit(&context);           // a unit's child: a snapshot of the parent
//
// Ownership: a context holds non-owning pointers. The owners are whoever created the objects (the
// start-up behaviour for the run's services, the states and managers for what they install);
// an owner uninstalls its object before destroying it. Installed objects must be polymorphic
// (the key of Install is the most-derived type, read with typeid). Main thread only.

#include "game/core/IDisposable.h"
#include "game/core/Injectable.h"
#include "game/core/InjectionError.h"
#include "game/core/TypeName.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Injection {

class Context : public ::Core::IDisposable {
public:
    // One stored object, with what is needed to hand it out as its key type without a cast
    // that could go wrong.
    struct Entry {
        void* object = nullptr;  // the most-derived object
        const std::type_info* runtimeType = nullptr;
        void* installed = nullptr;  // the object as the pointer type it was installed as
        const std::type_info* installedType = nullptr;
        Injectable* injectable = nullptr;           // set when the object has injection points
        ::Core::IDisposable* disposable = nullptr;  // set when the object is disposable

        // The object as a T, or null when it is neither a T by runtime type nor installed as one.
        template <class T>
        T* As() const {
            if (*runtimeType == typeid(T)) return static_cast<T*>(object);
            if (*installedType == typeid(T)) return static_cast<T*>(installed);
            return nullptr;
        }
    };

    Context();
    // A child context: a snapshot of the parent's entries, with the child under Context.
    explicit Context(const Context* parent);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() override = default;

    // Stores each object under its runtime type, in order, replacing what was stored there. Base
    // classes and interfaces are not registered. A null element fails; the ones before it stay.
    template <class... Objects>
    void Install(Objects*... objects) {
        int index = 0;
        (Store(objects, nullptr, index++, "Install"), ...);
    }

    // Stores obj under Key (an interface or base of obj, or its own type).
    template <class Key, class Object>
    void InstallByType(Object* obj) {
        static_assert(std::is_convertible_v<Object*, Key*>, "the object is not a Key");
        Key* asKey = obj;
        const std::type_index key(typeid(Key));
        Store(asKey, &key, 0, "InstallByType");
    }

    // Stores obj under the given type. Get<T> for that key then succeeds only when T is obj's
    // runtime type or the pointer type obj was passed as; anything else is a type mismatch.
    template <class Object>
    void InstallByType(Object* obj, std::type_index type) {
        Store(obj, &type, 0, "InstallByType");
    }

    // Removes, for each object in order, the entry keyed by its runtime type, whatever instance is
    // stored there; a missing key is ignored. A null element fails; the ones before it are removed.
    template <class... Objects>
    void Uninstall(Objects*... objects) {
        int index = 0;
        (Remove(objects, index++), ...);
    }

    // Injects every stored object (the context and injector included) with the Injector stored in
    // this context. Fails when no Injector is installed or a stored object's point is unresolved.
    void ApplyInstall();

    // The object stored under T. Fails when nothing is stored there or the stored object is not a T.
    template <class T>
    T* Get() const {
        const Entry& entry = Get(std::type_index(typeid(T)));
        T* typed = entry.template As<T>();
        if (!typed) ThrowMismatch(typeid(T), entry);
        return typed;
    }

    // The entry stored under type; fails when there is none.
    const Entry& Get(std::type_index type) const;
    // The entry stored under type, or null.
    const Entry* Find(std::type_index type) const;
    bool Contains(std::type_index type) const { return Find(type) != nullptr; }
    std::size_t Count() const { return _objectsMap.size(); }

    // Disposes every stored disposable object except this context (an object stored under two
    // keys is disposed twice), then empties the map. Parent and child contexts are not touched.
    void Dispose() override;

private:
    // key null: the object's runtime type.
    template <class Object>
    void Store(Object* obj, const std::type_index* key, int index, const char* operation) {
        static_assert(std::is_polymorphic_v<Object>, "objects in a Context must be polymorphic");
        if (!obj) ThrowNull(operation, index, typeid(Object));
        auto* mutableObj = const_cast<std::remove_const_t<Object>*>(obj);
        Entry entry;
        entry.object = dynamic_cast<void*>(mutableObj);
        entry.runtimeType = &typeid(*obj);
        entry.installed = mutableObj;
        entry.installedType = &typeid(Object);
        entry.injectable = dynamic_cast<Injectable*>(mutableObj);
        entry.disposable = dynamic_cast<::Core::IDisposable*>(mutableObj);
        _objectsMap.insert_or_assign(key ? *key : std::type_index(*entry.runtimeType), entry);
    }

    template <class Object>
    void Remove(Object* obj, int index) {
        static_assert(std::is_polymorphic_v<Object>, "objects in a Context must be polymorphic");
        if (!obj) ThrowNull("Uninstall", index, typeid(Object));
        _objectsMap.erase(std::type_index(typeid(*obj)));
    }

    [[noreturn]] static void ThrowNull(const char* operation, int index, const std::type_info& type);
    [[noreturn]] static void ThrowMismatch(const std::type_info& wanted, const Entry& entry);

    void InstallSelf();

    std::unordered_map<std::type_index, Entry> _objectsMap;
};

}  // namespace Injection
