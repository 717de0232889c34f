#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's library (LLVM 14's) still keeps coroutines under std::experimental, where
// its compiler looks for them too.
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::suspend_always;
} // namespace std
#endif
#include <exception>
#include <utility>

namespace engine {

// co_await NextFrame{} inside a routine: resume in the next frame's routine step.
struct NextFrame {};
// co_await WaitSeconds{s}: resume in the first routine step at least s game seconds later.
struct WaitSeconds {
    float seconds;
};

// A routine that resumes on later frames. Started with Component::StartRoutine, which runs it
// at once up to its first co_await; the scene resumes it later and drops it with its component.
class Routine {
public:
    struct promise_type {
        enum class Wait { NextFrame, Seconds };
        Wait wait = Wait::NextFrame;
        float waitSeconds = 0.0f;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::NextFrame;
            return {};
        }
        std::suspend_always await_transform(WaitSeconds w) {
            wait = Wait::Seconds;
            waitSeconds = w.seconds;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler, which destroys it.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

} // namespace engine
