/*
 * Coroutine routines run from one shared list of entries. Start puts a routine in the list and
 * resumes it at once; a wait awaited inside it is written to the root's promise, where OnFrame and
 * OnPhysicsStep test it and resume the innermost coroutine. Stopping or finishing just marks an
 * entry; Compact later takes marked entries out and destroys their frames, once no routine body is
 * running.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace fw::engine {

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    // The wait goes on the root because the scheduler tests roots, even when a nested routine is
    // the one suspending. The frame is stamped here, at suspension, not when the wait object was
    // made.
    RoutineWait w = wait;
    w.sinceFrame = Time::frameCount;
    h.promise().root->wait = w;
}
}  // namespace detail

detail::WaitAwaiter WaitSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::GameSeconds;
    w.until = Time::time + static_cast<double>(seconds);
    return {w};
}

detail::WaitAwaiter WaitRealSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Time::unscaledTime + static_cast<double>(seconds);
    return {w};
}

detail::WaitAwaiter WaitFrames(int frames) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frames;
    // An absolute frame number: 3 asked for in frame 10 resumes at frame 13, and 0 or less counts
    // as 1.
    w.count = Time::frameCount + std::max(frames, 1);
    return {w};
}

detail::WaitAwaiter WaitPhysicsSteps(int steps) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::PhysicsSteps;
    w.count = std::max(steps, 1);
    return {w};
}

namespace {

// The entry owns the coroutine frame from Start until Compact destroys it. The owner is compared
// by address and never dereferenced here. `stopped` also marks routines that ran to their end.
struct Entry {
    const Component* owner;
    std::uint64_t id;
    Routine::Handle root;
    bool stopped;
};

struct SchedulerState {
    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
    int depth = 0;  // > 0 while a routine body runs
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

// Frees stopped and finished routines. Only between resumes: a frame is never destroyed while
// it runs. Destructors of their locals may start or stop routines; they see a consistent list.
void Compact() {
    SchedulerState& s = S();
    if (s.depth > 0) return;
    std::vector<Routine::Handle> doomed;
    // Entries leave the list before a frame is destroyed, since destructors run by destroy() may
    // add entries and reallocate the vector.
    std::erase_if(s.entries, [&](const Entry& e) {
        if (!e.stopped) return false;
        doomed.push_back(e.root);
        return true;
    });
    if (doomed.empty()) return;
    // The raised depth makes a Compact called from those destructors return at once; the recursive
    // call then collects whatever they stopped, and ends when a pass finds nothing.
    ++s.depth;
    for (Routine::Handle h : doomed) h.destroy();
    --s.depth;
    Compact();
}

// Resumes entry i; returns its exception if it ended with one.
std::exception_ptr Resume(std::size_t i) {
    // The body may start routines and grow the vector, so the entry is looked up by index again
    // after the resume. The index stays right because Compact removes nothing while depth is above
    // 0.
    SchedulerState& s = S();
    Routine::Handle root = s.entries[i].root;
    Routine::promise_type& p = root.promise();
    // Cleared before the resume, so that a wait recorded by the body during it survives.
    p.wait = {};
    Routine::Handle leaf = p.leaf ? p.leaf : root;
    ++s.depth;
    leaf.resume();
    --s.depth;
    // A nested routine that ends hands control to its parent within the same resume, so the root
    // alone tells whether the chain is finished.
    if (root.done()) {
        s.entries[i].stopped = true;
        return p.exception;
    }
    return nullptr;
}

template <typename Ready>
void ResumeWhere(Ready ready) {
    SchedulerState& s = S();
    // The size is taken up front: routines started during this pass are appended beyond n and have
    // to wait for a later pass.
    const std::size_t n = s.entries.size();
    for (std::size_t i = 0; i < n && i < s.entries.size(); ++i) {
        if (s.entries[i].stopped) continue;
        if (!ready(s.entries[i].root.promise().wait)) continue;
        if (std::exception_ptr ex = Resume(i)) {
            // The returned exception_ptr keeps the exception alive after the routine's frame is
            // freed. Entries after this one are not visited in this pass.
            Compact();
            std::rethrow_exception(ex);
        }
    }
    Compact();
}

}  // namespace

// Takes the frame over from `routine`; an empty one gives 0, which is never a real id as ids begin
// at 1. A routine that never waits ends inside this call, and an exception thrown before the first
// wait reaches the caller of Start.
std::uint64_t RoutineScheduler::Start(Component* owner, Routine routine) {
    SchedulerState& s = S();
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    h.promise().leaf = h;
    std::uint64_t id = ++s.nextId;
    s.entries.push_back({owner, id, h, false});
    std::exception_ptr ex = Resume(s.entries.size() - 1);
    Compact();
    if (ex) std::rethrow_exception(ex);
    return id;
}

// Id and owner must both match. A routine that stops itself runs on to its next suspension and is
// freed after that.
void RoutineScheduler::Stop(Component* owner, std::uint64_t id) {
    for (Entry& e : S().entries)
        if (e.id == id && e.owner == owner) e.stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    bool any = false;
    for (Entry& e : S().entries)
        if (e.owner == owner && !e.stopped) e.stopped = any = true;
    if (any) Compact();
}

void RoutineScheduler::OnPhysicsStep() {
    ResumeWhere([](RoutineWait& w) {
        if (w.kind != RoutineWait::Kind::PhysicsSteps) return false;
        // The test itself counts down, so it must run once per step: a count of 2 becomes 1 on the
        // first step and resumes at 0 on the second.
        return --w.count <= 0;
    });
}

void RoutineScheduler::OnFrame() {
    ResumeWhere([](RoutineWait& w) {
        switch (w.kind) {
            case RoutineWait::Kind::None:
                return true;
            case RoutineWait::Kind::Frames:
                return Time::frameCount >= w.count;
            case RoutineWait::Kind::GameSeconds:
                // WaitSeconds(0) has a deadline that is already reached; the frame test is what
                // holds it until the next frame.
                return Time::frameCount > w.sinceFrame && Time::time >= w.until;
            case RoutineWait::Kind::RealSeconds:
                return Time::frameCount > w.sinceFrame && Time::unscaledTime >= w.until;
            case RoutineWait::Kind::PhysicsSteps:
                return false;
        }
        return false;
    });
}

std::size_t RoutineScheduler::Count() {
    std::size_t n = 0;
    for (const Entry& e : S().entries) n += !e.stopped;
    return n;
}

void RoutineScheduler::Clear() {
    for (Entry& e : S().entries) e.stopped = true;
    Compact();
}

}  // namespace fw::engine
