// AdRole: what the ads manager's collaborators share. Each collaborator is a view of the
// manager made for the call at hand: it holds nothing but the manager, whose fields keep the
// state, so a copy of the manager never points at another one. SDK callbacks and delayed calls
// reach a collaborator through a handle to the manager, and do nothing once it is gone.
// Depends on: MyAdsManager, platform/scene (handles, Routine).
#pragma once

#include <algorithm>
#include <functional>

#include "game/ads/MyAdsManager.h"
#include "platform/scene/Routine.h"

namespace depot {

// A callback that runs `method` on a `Role` of the manager, or nothing once the manager is gone.
template <class Role, class... Args>
std::function<void(Args...)> Guarded(MyAdsManager& manager, void (Role::*method)(Args...)) {
    return [self = Ref<MyAdsManager>(&manager), method](Args... args) {
        if (MyAdsManager* live = self.get()) {
            Role role(*live);
            (role.*method)(args...);
        }
    };
}

// Runs `method` on a `Role` of the manager after `seconds`, as one of the manager's sequences.
template <class Role>
Routine CallAfter(MyAdsManager& manager, double seconds, void (Role::*method)()) {
    co_await Wait(seconds);
    Role role(manager);
    (role.*method)();
}

template <class Role>
void StartAfter(MyAdsManager& manager, double seconds, void (Role::*method)()) {
    manager.StartRoutine(CallAfter(manager, seconds, method));
}

// The wait before the next load after `attempt` failed loads in a row: 2, 4, ..., 64 s.
inline double BackOffSeconds(int attempt) {
    return static_cast<double>(1 << std::clamp(attempt, 0, MyAdsManager::kMaxRetryExponent));
}

}  // namespace depot
