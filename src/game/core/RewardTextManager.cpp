/*
 * Moves the floating money text upward each frame and lowers its alpha according to its age.
 * ShowAmount can run before Start, which writes the text again and records the alpha to fade from.
 */
#include "game/core/RewardTextManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

void RewardTextManager::ShowAmount(int newAmount) {
    amount = newAmount;
    if (amountText) {
        amountText->text = fmt::format("${}", amount);
    }
}

void RewardTextManager::Start() {
    if (!amountText) {
        Log::Error("RewardTextManager on '{}' has no amountText", gameObject().Path());
        return;
    }
    ShowAmount(amount);
    startAlpha_ = amountText->color.w;
}

void RewardTextManager::Update() {
    const float dt = scene().deltaTime();
    _age += dt;
    transform().SetLocalPosition(transform().localPosition() +
                                 glm::vec3{0.0f, kRisePerSecond * dt, 0.0f});
    if (Text* label = amountText.get()) {
        // The clamp keeps full opacity until fading starts and zero after it ends. At an age of
        // 1.6 seconds, (1.6 - 1.2) / 0.8 leaves half.
        const float left = 1.0f - std::clamp((_age - kFadeFrom) / kFadeSeconds, 0.0f, 1.0f);
        label->color.w = startAlpha_ * left;
    }
}

}  // namespace depot
