#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace fw::engine {

class Component;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : std::uint8_t { None, GameSeconds, RealSeconds, Frames, PhysicsSteps };
    Kind kind = Kind::None;
    double until = 0.0;           // GameSeconds: Time::time; RealSeconds: Time::unscaledTime
    std::int64_t count = 0;       // Frames: frame number to resume at; PhysicsSteps: steps left
    std::int64_t sinceFrame = 0;  // a wait never ends in the frame it began
};

/// A timed routine: a C++20 coroutine owned by the component that started it.
///
/// Write it as a member function returning Routine, and start it with StartRoutine. Inside,
/// `co_await WaitSeconds(s)` (game time: stops at time scale 0), `WaitRealSeconds(s)`,
/// `WaitFrames(n)`, `WaitPhysicsSteps(n)`, or `co_await OtherRoutine()` to run a nested one to
/// its end. Take parameters by value and hold other objects by Ref across waits.
/// An exception leaving a routine is rethrown from the frame loop's tick.
/// @warning With g++ 12, do not put co_await and a capturing lambda in one expression.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type* root = this;             // outermost routine of the chain
        Handle leaf;                           // on the root: innermost routine now running
        std::coroutine_handle<> continuation;  // on a nested routine: who awaits it
        RoutineWait wait;                      // on the root
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) return p.continuation;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    /// Nesting: the awaiting routine continues when this one ends; its exception is rethrown.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                promise_type& cp = child.promise();
                cp.continuation = parent;
                cp.root = parent.promise().root;
                cp.root->leaf = child;
                return child;
            }
            void await_resume() {
                if (!child) return;
                promise_type& cp = child.promise();
                // Back in the parent: it is the innermost routine again.
                if (cp.continuation) cp.root->leaf = Handle::from_address(cp.continuation.address());
                if (cp.exception) std::rethrow_exception(cp.exception);
            }
            ~Awaiter() {
                if (child) child.destroy();
            }
        };
        return Awaiter{std::exchange(handle_, {})};
    }

    /// Scheduler access.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
/// Base of the wait awaiters: records the wait on the routine's root.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (scaled; frozen at time scale 0). At least one frame.
detail::WaitAwaiter WaitSeconds(float seconds);
/// Waits `seconds` of real time, whatever the time scale. At least one frame.
detail::WaitAwaiter WaitRealSeconds(float seconds);
/// Waits `frames` frames (at least 1); resumes after the Update of that frame.
detail::WaitAwaiter WaitFrames(int frames = 1);
/// Waits `steps` physics steps (at least 1); resumes right after the step.
detail::WaitAwaiter WaitPhysicsSteps(int steps = 1);

/// Runs every started routine. The frame loop calls these; tests drive them through it.
class RoutineScheduler {
public:
    /// Starts a routine owned by `owner` and runs it to its first wait. Returns its id.
    static std::uint64_t Start(Component* owner, Routine routine);
    static void Stop(Component* owner, std::uint64_t id);
    static void StopAll(const Component* owner);
    /// Resumes routines whose physics-step wait ended (call once after every step).
    static void OnPhysicsStep();
    /// Resumes routines waiting for frames or seconds (call once per frame after Update).
    static void OnFrame();
    /// Routines alive (running or waiting).
    static std::size_t Count();
    /// Ends every routine (shutdown, tests).
    static void Clear();
};

}  // namespace fw::engine
