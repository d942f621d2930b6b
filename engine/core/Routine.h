#pragma once

#include "engine/core/RoutineFrames.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended timed sequence waits for.
struct WaitRequest {
    enum class Kind { NextFrame, Seconds, Until };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;        // Kind::Seconds: scaled game time
    std::function<bool()> until; // Kind::Until: checked once a frame
};

// A timed sequence: a coroutine owned by a component and advanced by the engine once a
// frame, after the delayed calls. Write it as a member returning Routine and start it with
// Component::StartCoroutine.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from kept free lists: starting a sequence is a frame's work like any other.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
} // namespace detail

// co_await Wait(s): resume on the first frame at which s seconds of scaled game time have
// passed since the end of this frame; never while the time scale is 0.
inline detail::WaitAwaiter Wait(float seconds) {
    return {WaitRequest{WaitRequest::Kind::Seconds, seconds, {}}};
}
// co_await NextFrame(): resume on the next frame, even at time scale 0.
inline detail::WaitAwaiter NextFrame() {
    return {WaitRequest{WaitRequest::Kind::NextFrame, 0.0f, {}}};
}
// co_await WaitUntil(p): resume on the first later frame at which p() holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitRequest{WaitRequest::Kind::Until, 0.0f, std::move(predicate)}};
}

} // namespace engine
