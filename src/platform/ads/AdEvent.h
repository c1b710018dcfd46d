// AdEvent: an SDK event that handlers subscribe to, and the subscriptions that end with their
// owner. A behaviour keeps its subscriptions in a SubscriptionSet member, so that a manager of a
// scene that has been left is never called again by the services that outlive the scene.
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace depot {

// Ends its subscription when destroyed.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

  private:
    void Cancel() {
        if (cancel_) {
            std::exchange(cancel_, {})();
        }
    }
    std::function<void()> cancel_;
};

// The subscriptions of one component. A copy of the component (a template's copy) starts with
// none: it subscribes for itself.
class SubscriptionSet {
  public:
    SubscriptionSet() = default;
    SubscriptionSet(const SubscriptionSet& /*other*/) {}
    SubscriptionSet& operator=(const SubscriptionSet&) = delete;

    void Add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    void Clear() { subscriptions_.clear(); }

  private:
    std::vector<Subscription> subscriptions_;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Handlers run in the order they subscribed.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = nextId_++;
        handlers_->emplace(id, std::move(handler));
        std::weak_ptr<Handlers> handlers = handlers_;
        return Subscription([handlers, id] {
            if (auto live = handlers.lock()) {
                live->erase(id);
            }
        });
    }

    // A handler subscribed while the event fires waits for the next Fire; one unsubscribed
    // while it fires is not called any more.
    void Fire(Args... args) const {
        std::vector<std::uint64_t> ids;
        ids.reserve(handlers_->size());
        for (const auto& entry : *handlers_) {
            ids.push_back(entry.first);
        }
        for (const std::uint64_t id : ids) {
            const auto found = handlers_->find(id);
            if (found != handlers_->end()) {
                const Handler handler = found->second;  // it may unsubscribe itself
                handler(args...);
            }
        }
    }

    std::size_t subscriberCount() const { return handlers_->size(); }

  private:
    using Handlers = std::map<std::uint64_t, Handler>;
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
    std::uint64_t nextId_ = 1;
};

}  // namespace depot
