#pragma once

#include "engine/core/Object.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

// Thrown when code goes through a reference that is absent (never set, or its object was
// destroyed). The engine catches it at the callback that was running, logs it and goes on,
// so a missing scene reference stops that callback at that point and nothing else.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);

// The C++ name of a type as written in source ("engine::GameObject"), for messages.
std::string ReadableTypeName(const std::type_info& type);

// A non-owning reference to an engine object. Reads as absent once the object is freed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object)
            life_ = object->LifeHandle();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or null when it is absent.
    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }
    // Throws MissingReferenceError when absent.
    T* operator->() const { return &Required(); }
    T& operator*() const { return Required(); }
    T& Required() const {
        T* object = Get();
        if (!object)
            ThrowMissingReference(typeid(T).name());
        return *object;
    }
    void Reset() { *this = Ref(); }

    template <class U> friend bool operator==(const Ref& a, const Ref<U>& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<const LifeToken> life_;
    T* ptr_ = nullptr;
};

} // namespace engine
