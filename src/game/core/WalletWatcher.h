// WalletWatcher: a component that shows whether the wallet covers one of its prices, told by
// GameManager whenever money is earned with a floating text. The upgrade stations are the
// watchers; GameManager knows them only through this, so the core does not include the stations.
// Depends on: platform/scene.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class WalletWatcher : public Behaviour {
  public:
    static constexpr std::string_view kTypeName = "WalletWatcher";

    // Shows, or stops showing, that the wallet covers one of the prices.
    virtual void CheckIfReady() = 0;
};

}  // namespace depot
