#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fw::engine {

/// Handle returned by Event::Add; pass it to Remove.
using ListenerId = std::uint64_t;

/// A multicast notification raised synchronously by Invoke.
///
/// Listeners may add or remove listeners (themselves included) while the event is being invoked:
/// a listener removed during an invoke is not called afterwards in that invoke; a listener added
/// during an invoke is first called by the next one. Invoke may nest.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Add(Handler handler) {
        ListenerId id = ++nextId_;
        listeners_.push_back({id, std::move(handler)});
        return id;
    }

    /// Removes the listener; unknown ids are ignored.
    void Remove(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id) {
                l.id = 0;
                dirty_ = true;
            }
        }
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        // Size is taken up front so that listeners added now wait for the next invoke.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].id == 0) continue;
            // Copy: the listener may remove itself, and the vector may grow while it runs.
            Handler h = listeners_[i].handler;
            h(args...);
        }
        --depth_;
        Compact();
    }

    void Clear() {
        for (auto& l : listeners_) l.id = 0;
        dirty_ = true;
        Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
    };

    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
        dirty_ = false;
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace fw::engine
