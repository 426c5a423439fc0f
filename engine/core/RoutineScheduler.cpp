/*
 * Drives coroutines and delayed calls on behalf of their owning components. Start resumes a
 * routine straight away; when it waits, SuspendRunningRoutine writes the handle and the wake
 * condition into the entry that current_ points at. The two Run methods then resume entries whose
 * wait is over, RunAfterUpdate also making the delayed calls, and Sweep removes what has finished,
 * was cancelled or lost its owner. Sweeping is put off while a routine is being resumed.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/platform/Assert.h"
#include "engine/platform/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine threw an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine threw an unknown exception");
    }
    std::terminate();
}

void detail::SuspendRunningRoutine(std::coroutine_handle<> where, WaitKind kind, double seconds,
                                   std::function<bool()> condition) {
    RoutineScheduler::Entry* entry = RoutineScheduler::current_;
    ENGINE_ASSERT(entry != nullptr, "a routine may only wait while it runs under StartRoutine");
    // This is the innermost coroutine when routines await each other, while top stays the
    // outermost; resuming here goes straight to the one that is waiting.
    entry->resumeAt = where;
    entry->kind = kind;
    entry->suspendedFrame = Time::frameCount();
    entry->condition = std::move(condition);
    // Seconds{2} awaited at game time 10 gives wakeAt 12.
    if (kind == WaitKind::GameSeconds) entry->wakeAt = Time::time() + seconds;
    if (kind == WaitKind::RealSeconds) entry->wakeAt = Time::unscaledTime() + seconds;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Routine routine, Component* owner) {
    auto top = routine.release();
    if (!top) return;
    auto entry = std::make_unique<Entry>();
    entry->top = top;
    entry->resumeAt = top;
    entry->owner = owner;
    // Kept apart from the Ref, which reads null both for no owner and for a destroyed one.
    entry->owned = owner != nullptr;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e);
    Sweep();
}

void RoutineScheduler::Invoke(std::function<void()> fn, double delay, double repeat, Component* owner) {
    calls_.push_back({std::move(fn), Time::time() + std::max(0.0, delay), std::max(0.0, repeat), owner,
                      owner != nullptr, false});
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owned && e->owner.get() == owner) e->cancelled = true;
    Sweep();
}

void RoutineScheduler::CancelInvokes(const Component* owner) {
    for (auto& c : calls_)
        if (c.owned && c.owner.get() == owner) c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return !c.cancelled && c.owned && c.owner.get() == owner; });
}

int RoutineScheduler::runningCount(const Component* owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->cancelled && !e->top.done() && e->owned && e->owner.get() == owner;
    }));
}

bool RoutineScheduler::OwnerGone(const Ref<Component>& owner, bool owned) const {
    return owned && !owner.alive();
}

bool RoutineScheduler::Due(const Entry& e) const {
    switch (e.kind) {
        // A routine suspended in frame 7 is not due until frame 8, even if this pass comes later
        // in frame 7.
        case WaitKind::NextFrame: return e.suspendedFrame < Time::frameCount();
        case WaitKind::GameSeconds: return Time::time() >= e.wakeAt;
        case WaitKind::RealSeconds: return Time::unscaledTime() >= e.wakeAt;
        case WaitKind::Until: return e.suspendedFrame < Time::frameCount() && e.condition();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& entry) {
    // A routine may start another while it runs, so the outer entry is put back for its own next
    // wait to record into.
    Entry* previous = current_;
    current_ = &entry;
    ++running_;
    entry.resumeAt.resume();
    --running_;
    current_ = previous;
}

void RoutineScheduler::RunAfterUpdate() {
    // Routines started during this pass wait for their own first frame; index so growth is safe.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || e.top.done() || OwnerGone(e.owner, e.owned)) continue;
        if (e.kind != WaitKind::EndOfFrame && Due(e)) Resume(e);
    }
    for (size_t i = 0, n = calls_.size(); i < n; ++i) {
        if (calls_[i].cancelled || OwnerGone(calls_[i].owner, calls_[i].owned)) continue;
        if (Time::time() < calls_[i].dueAt) continue;
        // The call may add calls and so move the vector: keep what we need before calling.
        const double repeat = calls_[i].repeat;
        if (repeat > 0.0) {
            // Steps from the planned time, not from now: due at 1.0 with repeat 0.5 and run at
            // 2.2, it is next due at 1.5 and so catches up one call per pass.
            calls_[i].dueAt += repeat;
            auto fn = calls_[i].fn;
            fn();
        } else {
            // Marked before the call, so IsInvoking no longer counts it while fn runs.
            calls_[i].cancelled = true;
            auto fn = std::move(calls_[i].fn);
            fn();
        }
    }
    Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || e.top.done() || OwnerGone(e.owner, e.owned)) continue;
        if (e.kind == WaitKind::EndOfFrame) Resume(e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Destroying an entry frees its coroutine frame, which must not happen to one still executing.
    if (running_ > 0) return;
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        if (!(e->cancelled || e->top.done() || OwnerGone(e->owner, e->owned))) return false;
        e->top.destroy();
        return true;
    });
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.cancelled || OwnerGone(c.owner, c.owned); });
}

void RoutineScheduler::Clear() {
    // The handles do not own their frames, so clearing the vector alone would leak them.
    for (auto& e : entries_) e->top.destroy();
    entries_.clear();
    calls_.clear();
}

}  // namespace engine

