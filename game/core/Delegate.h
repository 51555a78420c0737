#pragma once
// A handler that can be compared: "the same operation on the same target". Listener lists need
// that equality to hold a handler once and to remove it again, which std::function cannot give.
//
//   auto onTick = Game::Core::MakeDelegate<&EnemyModule::OnTick>(this);   // member function
//   auto onQuit = Game::Core::MakeDelegate<&QuitGame>();                   // free or static function
//   auto onHit  = Game::Core::Delegate<void(int)>::FromObject(hitCounter);  // a functor the caller keeps
//
// A delegate is two words (target, thunk) and never allocates. It does not own its target: the
// subscriber removes its handler before it dies (the pairing rule of Initialize/Dispose).

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Game::Core {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Thunk = R (*)(void*, Args...);

    Delegate() = default;

    // Binds a member function to an object; the object must be (or derive from) the class of Method.
    template <auto Method, class Object>
    static Delegate Bind(Object* target) {
        using Traits = MethodTraits<decltype(Method)>;
        using Class = typename Traits::Class;
        static_assert(std::is_base_of_v<Class, std::remove_const_t<Object>>,
                      "the target does not have this member function");
        static_assert(Traits::kConst || !std::is_const_v<Object>, "a non-const method on a const target");
        if (!target)
            throw std::invalid_argument("Delegate::Bind: the target of a member-function handler is null");
        Class* self = const_cast<Class*>(static_cast<const Class*>(target));
        return Delegate(self, &CallMethod<Method, Class>);
    }

    // Binds a free or static function known at compile time; its target is empty.
    template <auto Function>
    static Delegate Bind() {
        return Delegate(nullptr, &CallFunction<Function>);
    }

    // Binds a callable object (a functor or a lambda kept alive by the caller). Two delegates made
    // from the same object are equal.
    template <class Callable>
    static Delegate FromObject(Callable& callable) {
        static_assert(!std::is_const_v<Callable>, "bind a mutable callable object");
        return Delegate(static_cast<void*>(&callable), &CallObject<Callable>);
    }

    R operator()(Args... args) const { return _thunk(_target, std::forward<Args>(args)...); }

    explicit operator bool() const { return _thunk != nullptr; }
    bool operator==(const Delegate& other) const = default;

    void* Target() const { return _target; }

private:
    template <class M>
    struct MethodTraits;
    template <class C, class MR, class... MA>
    struct MethodTraits<MR (C::*)(MA...)> {
        using Class = C;
        static constexpr bool kConst = false;
    };
    template <class C, class MR, class... MA>
    struct MethodTraits<MR (C::*)(MA...) const> {
        using Class = C;
        static constexpr bool kConst = true;
    };
    template <class C, class MR, class... MA>
    struct MethodTraits<MR (C::*)(MA...) noexcept> {
        using Class = C;
        static constexpr bool kConst = false;
    };
    template <class C, class MR, class... MA>
    struct MethodTraits<MR (C::*)(MA...) const noexcept> {
        using Class = C;
        static constexpr bool kConst = true;
    };

    Delegate(void* target, Thunk thunk) : _target(target), _thunk(thunk) {}

    template <auto Method, class Class>
    static R CallMethod(void* target, Args... args) {
        return (static_cast<Class*>(target)->*Method)(std::forward<Args>(args)...);
    }
    template <auto Function>
    static R CallFunction(void*, Args... args) {
        return Function(std::forward<Args>(args)...);
    }
    template <class Callable>
    static R CallObject(void* target, Args... args) {
        return (*static_cast<Callable*>(target))(std::forward<Args>(args)...);
    }

    void* _target = nullptr;
    Thunk _thunk = nullptr;
};

namespace Detail {
template <class M>
struct DelegateOf;
template <class C, class R, class... A>
struct DelegateOf<R (C::*)(A...)> {
    using Type = Delegate<R(A...)>;
};
template <class C, class R, class... A>
struct DelegateOf<R (C::*)(A...) const> {
    using Type = Delegate<R(A...)>;
};
template <class C, class R, class... A>
struct DelegateOf<R (C::*)(A...) noexcept> {
    using Type = Delegate<R(A...)>;
};
template <class C, class R, class... A>
struct DelegateOf<R (C::*)(A...) const noexcept> {
    using Type = Delegate<R(A...)>;
};
template <class R, class... A>
struct DelegateOf<R (*)(A...)> {
    using Type = Delegate<R(A...)>;
};
template <class R, class... A>
struct DelegateOf<R (*)(A...) noexcept> {
    using Type = Delegate<R(A...)>;
};
}  // namespace Detail

// MakeDelegate<&Class::Method>(object): the signature is taken from the member function.
template <auto Method, class Object>
auto MakeDelegate(Object* target) {
    return Detail::DelegateOf<decltype(Method)>::Type::template Bind<Method>(target);
}

// MakeDelegate<&Function>(): a free or static function.
template <auto Function>
auto MakeDelegate() {
    return Detail::DelegateOf<decltype(Function)>::Type::template Bind<Function>();
}

}  // namespace Game::Core
