#pragma once
// Callbacks that hold their object (a screen, a view) weakly and do nothing once it is gone, so the
// code that hands them out says what to do, not how to stay safe. The object must be held by a
// shared_ptr already (made in a constructor, the callback never runs).
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// bindWeak(this, [](Screen& self, args...) { ... }): the body gets the object first, then the
// callback's own arguments.
template <class T, class Body> auto bindWeak(T* object, Body body)
{
    std::weak_ptr<T> weak = std::static_pointer_cast<T>(object->weak_from_this().lock());
    return [weak = std::move(weak), body = std::move(body)](auto&&... args) {
        if (auto self = weak.lock())
            body(*self, std::forward<decltype(args)>(args)...);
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
