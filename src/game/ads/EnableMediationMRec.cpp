#include "game/ads/EnableMediationMRec.h"

#include "game/ads/MyAdsManager.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

void EnableMediationMRec::describe(Fields& f) {
    f.scene("ShowWithMainAdUnit", ShowWithMainAdUnit);
    f.scene("isNeedRandom", isNeedRandom);
}

void EnableMediationMRec::OnEnable() {
    MyAdsManager* manager = MyAdsManager::instance.get();
    if (!manager) {
        if (!missingManagerLogged_) {
            missingManagerLogged_ = true;
            Log::Error("EnableMediationMRec on '{}' finds no ads manager", gameObject().Path());
        }
        return;
    }
    bool mainUnit = false;
    if (ShowWithMainAdUnit && isNeedRandom) {
        mainUnit = DrawGivesMainUnit(engine().random().Range(0, kDrawRange));
    }
    manager->ShowMRecAds(mainUnit);
}

// When the scene is left the manager may already be gone; nothing is on screen to hide then.
void EnableMediationMRec::OnDisable() {
    if (MyAdsManager* manager = MyAdsManager::instance.get()) {
        manager->HideMRecAds();
    }
}

}  // namespace depot
