// FullScreenShows: a full-screen ad's show and close as the game's event stream tells them. A
// show marks the manager as showing ads and posts "ad shown" with its format; once the ad has
// gone (the manager no longer showing ads) "ad closed" follows, once, with the same format.
// Depends on: MyAdsManager, game/core GameEventPost.
#pragma once

#include <string_view>

namespace depot {

class MyAdsManager;

// The formats as the event stream names them.
inline constexpr std::string_view kInterstitialFormat = "interstitial";
inline constexpr std::string_view kRewardedFormat = "rewarded video";
inline constexpr std::string_view kAppOpenFormat = "app-open ad";

// Sets isShowingAds and posts the show of `format`.
void BeginFullScreen(MyAdsManager& manager, std::string_view format);
// Posts the close of the last show once isShowingAds is clear again; called every frame.
void PostFullScreenEnd(MyAdsManager& manager);

}  // namespace depot
