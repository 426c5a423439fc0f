#pragma once
// Runs the routines and delayed calls of one world at their places in the frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once until its first wait; it then belongs to owner (may be null).
    void Start(Routine routine, Component* owner);
    // Calls fn after delay seconds of game time, then every repeat seconds when repeat > 0.
    void Invoke(std::function<void()> fn, double delay, double repeat, Component* owner);

    void StopAll(const Component* owner);
    void CancelInvokes(const Component* owner);
    bool IsInvoking(const Component* owner) const;
    int runningCount(const Component* owner) const;

    // The frame's two places: after Update (frame waits, timers, delayed calls) and at its end.
    void RunAfterUpdate();
    void RunEndOfFrame();
    void Clear();

private:
    struct Entry {
        std::coroutine_handle<Routine::promise_type> top;
        std::coroutine_handle<> resumeAt;
        Ref<Component> owner;
        bool owned = false;
        bool cancelled = false;
        WaitKind kind = WaitKind::NextFrame;
        double wakeAt = 0.0;
        int64_t suspendedFrame = 0;
        std::function<bool()> condition;
    };
    struct DelayedCall {
        std::function<void()> fn;
        double dueAt = 0.0;
        double repeat = 0.0;
        Ref<Component> owner;
        bool owned = false;
        bool cancelled = false;
    };
    friend void detail::SuspendRunningRoutine(std::coroutine_handle<>, WaitKind, double, std::function<bool()>);

    void Resume(Entry& entry);
    bool OwnerGone(const Ref<Component>& owner, bool owned) const;
    bool Due(const Entry& entry) const;
    void Sweep();

    static inline Entry* current_ = nullptr;  // the routine being resumed, for its wait to record into

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<DelayedCall> calls_;
    int running_ = 0;  // nesting depth of resumes, so nothing is swept from under a running routine
};

}  // namespace engine
