#pragma once
// Callbacks that hold their object (a screen, a view) weakly and do nothing once it is gone, so the
// code that hands them out says what to do, not how to stay safe. The object must be held by a
// shared_ptr already (made in a constructor, the callback never runs).
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// sharedFrom(this): the object's own shared_ptr, typed as the object (shared_from_this() answers
// the type that derives from enable_shared_from_this, often a base). Throws std::bad_weak_ptr when
// no shared_ptr holds the object.
template <class T> std::shared_ptr<T> sharedFrom(T* object)
{
    return std::static_pointer_cast<T>(object->shared_from_this());
}

// weakFrom(this): the same, held weakly; empty when no shared_ptr holds the object.
template <class T> std::weak_ptr<T> weakFrom(T* object)
{
    return std::static_pointer_cast<T>(object->weak_from_this().lock());
}

namespace detail {
template <class T, class Body> auto bindWeakTo(std::weak_ptr<T> weak, Body body)
{
    return [weak = std::move(weak), body = std::move(body)](auto&&... args) {
        if (auto self = weak.lock())
            body(*self, std::forward<decltype(args)>(args)...);
    };
}
} // namespace detail

// bindWeak(this, [](Screen& self, args...) { ... }): the body gets the object first, then the
// callback's own arguments.
template <class T, class Body> auto bindWeak(T* object, Body body)
{
    return detail::bindWeakTo(weakFrom(object), std::move(body));
}

// bindWeak(state, [](State& state, args...) { ... }): the same for an object the caller holds by a
// shared_ptr, one that need not know its own (a plain struct of shared state).
template <class T, class Body> auto bindWeak(const std::shared_ptr<T>& object, Body body)
{
    return detail::bindWeakTo(std::weak_ptr<T>(object), std::move(body));
}

// bindWeakOr(this, fallback, [](Screen& self, args...) { return ...; }): answers what the body
// answers while the object lives, the fallback once it is gone.
template <class T, class Fallback, class Body> auto bindWeakOr(T* object, Fallback fallback, Body body)
{
    return [weak = weakFrom(object), fallback = std::move(fallback), body = std::move(body)](
               auto&&... args) -> std::invoke_result_t<const Body&, T&, decltype(args)...> {
        if (auto self = weak.lock())
            return body(*self, std::forward<decltype(args)>(args)...);
        return fallback;
    };
}

// weakCallback(this, &Screen::method): the method gets the callback's arguments when it takes them,
// none when it does not (a button's action that does not care which control sent it).
template <class T, class Method> auto weakCallback(T* object, Method method)
{
    // `self` is generic so that both branches wait for the call's arguments: Clang checks a branch
    // that depends on none of the lambda's parameters as soon as weakCallback itself is made.
    return bindWeak(object, [method](auto& self, auto&&... args) {
        if constexpr (std::is_invocable_v<Method, decltype(self), decltype(args)...>)
            std::invoke(method, self, std::forward<decltype(args)>(args)...);
        else
            std::invoke(method, self);
    });
}

} // namespace kit
