// One notification of the ad SDK (loaded, closed, reward earned...): a list of std::function handlers,
// each removable by the id its subscription returned. Handlers may subscribe and unsubscribe while the
// event is being raised: a handler removed meanwhile is not called again, one added meanwhile runs from
// the next raise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ads {

// Names one subscription of one event; 0 is never handed out.
using SubscriptionId = uint64_t;

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Handlers run in the order they subscribed.
    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = nextId_++;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    // Ids this event did not hand out, or already removed, are ignored.
    void Unsubscribe(SubscriptionId id) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; }),
                        handlers_.end());
    }
    size_t handlerCount() const { return handlers_.size(); }

    // Calls every handler; for the SDK that owns the event, never for its users.
    void Raise(const Args&... args) const {
        if (handlers_.empty()) return;
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot)
            if (Subscribed(e.id)) (*e.handler)(args...);
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Handler> handler;  // the snapshot keeps a handler alive while it runs
    };
    bool Subscribed(SubscriptionId id) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
    }
    std::vector<Entry> handlers_;
    SubscriptionId nextId_ = 1;
};

}  // namespace platform::ads
