#pragma once

#include <memory>

namespace engine {

// Base of everything a weak reference may point at: scene objects and components.
// The token dies when the target is destroyed, so references read as empty from then on.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    bool IsAlive() const { return static_cast<bool>(_token); }
    std::weak_ptr<const char> Token() const { return _token; }

protected:
    // Called once when the target is destroyed; references see it at once.
    void EndLifetime() { _token.reset(); }

private:
    std::shared_ptr<const char> _token = std::make_shared<const char>('\0');
};

// A reference that can outlive its target: Get() is null once the target is destroyed.
// Safe to keep in statics and across scene changes.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) : _target(target) {
        if (target != nullptr) {
            _token = target->Token();
        }
    }
    WeakRef(T& target) : WeakRef(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other) : WeakRef(other.Get()) {}

    T* Get() const { return _token.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = WeakRef(); }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const WeakRef& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::weak_ptr<const char> _token;
};

} // namespace engine
