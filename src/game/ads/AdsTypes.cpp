/*
 * Adds the ads manager and the popup's MREC switch to the given type table.
 */
#include "game/ads/AdsTypes.h"

#include "game/ads/EnableMediationMRec.h"
#include "game/ads/MyAdsManager.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

void RegisterAdsTypes(ComponentTypes& types) {
    types.Add<MyAdsManager>();
    types.Add<EnableMediationMRec>();
}

}  // namespace depot
