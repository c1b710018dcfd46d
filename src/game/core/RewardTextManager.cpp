#include "game/core/RewardTextManager.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace depot {

void RewardTextManager::Start() {
    if (!amountText) {
        Log::Error("RewardTextManager on '{}' has no amountText", gameObject().Path());
        return;
    }
    amountText->text = fmt::format("${}", amount);
}

}  // namespace depot
