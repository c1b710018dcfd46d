// GrantOnce: a rewarded video's grant bound to a handle of the granting component, run at most
// once. The services may report the reward of one video more than once, and the grant may come
// after the component's scene has gone; either way nothing is granted twice or to a dead object.
// Depends on: MyAdsManager (FiringDelegate), platform/scene Handle.
#pragma once

#include <memory>

#include "game/ads/MyAdsManager.h"

namespace depot {

template <class T>
FiringDelegate GrantOnce(T& granter, void (T::*grant)()) {
    auto granted = std::make_shared<bool>(false);
    return [self = Ref<T>(&granter), grant, granted] {
        T* target = self.get();
        if (*granted || !target) {
            return;
        }
        *granted = true;
        (target->*grant)();
    };
}

}  // namespace depot
