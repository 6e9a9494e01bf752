// NSNotification: one broadcast notification (name, optional object, user info) as observers receive it.
//
// Plain value type. The object is any shared object (or none); observers read it back with as<T>(), which answers
// null when the object is of another type. Its identity (address) is what an observer's object filter compares.
#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class NSNotificationObject {
public:
    NSNotificationObject() = default;
    NSNotificationObject(std::nullptr_t) {}
    template <class T>
    NSNotificationObject(std::shared_ptr<T> object) : identity_(object.get()) {
        if (object) {
            alive_ = std::shared_ptr<const void>(object);
            value_ = std::shared_ptr<T>(std::move(object));
        }
    }

    // The object as a T, or null when there is none or it is of another type.
    template <class T>
    std::shared_ptr<T> as() const {
        if (auto p = std::any_cast<std::shared_ptr<T>>(&value_))
            return *p;
        return nullptr;
    }
    const void* identity() const { return identity_; }
    // Follows the object's life without keeping it: an observer of an object that has died matches no later object
    // that happens to be made at the same address.
    std::weak_ptr<const void> weak() const { return alive_; }
    explicit operator bool() const { return identity_ != nullptr; }

private:
    std::any value_;
    std::weak_ptr<const void> alive_;
    const void* identity_ = nullptr;
};

struct NSNotification {
    std::string name;
    NSNotificationObject object;
    nlohmann::json userInfo = nlohmann::json::object(); // an empty object when the poster gave none
};
