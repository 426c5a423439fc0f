#pragma once
// Resumable routines: C++20 coroutines that a component starts and that end with it.
//
//   Routine FadeOut(Image& image) {
//       for (float a = 1; a > 0; a -= 0.1f) { image.setAlpha(a); co_await NextFrame{}; }
//       co_await Seconds{2};        // game time: waits while the game is paused
//       co_await EndOfFrame{};      // after this frame has been drawn
//   }
//   StartRoutine(FadeOut(image));
//
// A routine may co_await another Routine; the caller resumes when it has finished.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToCaller {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                    auto next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToCaller{};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it inside the caller until it has finished.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

    std::coroutine_handle<promise_type> handle_;
};

// What a routine can wait for.
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

namespace detail {
// Records in the running routine's entry what it waits for; defined by the scheduler.
void SuspendRunningRoutine(std::coroutine_handle<> where, WaitKind kind, double seconds,
                           std::function<bool()> condition);
}  // namespace detail

template <WaitKind Kind>
struct RoutineWait {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SuspendRunningRoutine(h, Kind, seconds, {}); }
    void await_resume() const noexcept {}
};

// Resume on the next frame, after its updates.
struct NextFrame : RoutineWait<WaitKind::NextFrame> {};
// Resume after this many seconds of game time (frozen while the time scale is 0).
struct Seconds : RoutineWait<WaitKind::GameSeconds> {
    explicit Seconds(double s) { seconds = s; }
};
// Resume after this many seconds of real time (runs on while the game is paused).
struct RealSeconds : RoutineWait<WaitKind::RealSeconds> {
    explicit RealSeconds(double s) { seconds = s; }
};
// Resume once this frame has been rendered, before destroyed objects are removed.
struct EndOfFrame : RoutineWait<WaitKind::EndOfFrame> {};
// Resume on the first frame on which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendRunningRoutine(h, WaitKind::Until, 0.0, condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
