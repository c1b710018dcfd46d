/*
 * At scene start, activates the tutorial object only while the stored tutorial value equals the
 * uncompleted one, which is also the default handed to the read.
 */
#include "game/core/TutorialManager.h"

#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"

namespace depot {

void TutorialManager::Start() {
    if (engine().store().GetString(keys::kTutorial, keys::kUncompleted) != keys::kUncompleted) {
        return;
    }
    if (!tutorialObject) {
        Log::Error("TutorialManager on '{}' has no tutorialObject", gameObject().Path());
        return;
    }
    tutorialObject->SetActive(true);
}

}  // namespace depot
