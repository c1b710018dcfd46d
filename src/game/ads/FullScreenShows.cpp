/*
 * Pairs each show with its close through two manager fields: the ad callbacks clear only
 * isShowingAds, and shownFormat_ keeps the format for the close event.
 */
#include "game/ads/FullScreenShows.h"

#include <string>

#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"

namespace depot {

void BeginFullScreen(MyAdsManager& manager, std::string_view format) {
    manager.isShowingAds = true;
    manager.shownFormat_ = std::string(format);
    PostGameEvent(manager, GameEventKind::adShown, manager.shownFormat_, 0);
}

void PostFullScreenEnd(MyAdsManager& manager) {
    // An empty format means no close is owed, so idle frames post nothing.
    if (manager.isShowingAds || manager.shownFormat_.empty()) {
        return;
    }
    PostGameEvent(manager, GameEventKind::adClosed, manager.shownFormat_, 0);
    manager.shownFormat_.clear();
}

}  // namespace depot
