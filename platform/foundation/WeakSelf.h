// weakSelf / strongSelf: an object's own shared_ptr or weak_ptr, typed as the class that asks.
//
// For classes that derive from std::enable_shared_from_this<Base> (directly or through a base): inside a member of
// Derived, weakSelf(this) is a std::weak_ptr<Derived> and strongSelf(this) a std::shared_ptr<Derived>, without a
// cast at the call site. Both give an empty pointer when no shared_ptr owns the object (during construction, or an
// object made on the stack), never an exception. Any thread; the object must be alive for the call.
#pragma once

#include <memory>

template <class T>
std::shared_ptr<T> strongSelf(T* self) {
    auto owner = self->weak_from_this().lock();
    if (!owner)
        return nullptr;
    return std::static_pointer_cast<T>(std::move(owner));
}

template <class T>
std::shared_ptr<const T> strongSelf(const T* self) {
    auto owner = self->weak_from_this().lock();
    if (!owner)
        return nullptr;
    return std::static_pointer_cast<const T>(std::move(owner));
}

template <class T>
std::weak_ptr<T> weakSelf(T* self) {
    return strongSelf(self);
}
