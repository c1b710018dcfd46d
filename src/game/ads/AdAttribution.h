// AdAttribution: what the ads manager tells the two attribution services. Levels from 10 on, in
// steps of 5, are recorded: a level with a milestone name of the build settings, from level 30
// on, once enough ads were shown over a long enough install age, sends that name, and any other
// the generic level event. Each event reaches both services once, 1 to 2 s after its cause; the
// log never names a milestone (a build secret), only its level. It also keeps the ad-show count
// in the store.
// Depends on: MyAdsManager, platform/ads (attribution services), platform/store (SaveKeys).
#pragma once

#include <string>

#include "platform/scene/Routine.h"

namespace depot {

class MyAdsManager;

class AdAttribution {
  public:
    explicit AdAttribution(MyAdsManager& manager) : manager_(manager) {}

    void OnRecordLv(int gameLevel);
    void RecordEvent(const std::string& eventName);
    // Enough ad shows (`step` times the limit) and install age (`step` times 20 minutes).
    static bool isVideoCountMeet(const MyAdsManager& manager, int step);
    static double GetInstallTimeSeconds(const MyAdsManager& manager);
    // One more ad shown, stored and saved at once.
    void OnSaveAdsCount();
    void InitAttributionASdk();
    void InitAttributionBSdk();
    // The sends after their random delay, as sequences of the manager.
    static Routine SendToServiceA(MyAdsManager& manager, std::string eventName);
    static Routine SendToServiceB(MyAdsManager& manager, std::string eventName);

  private:
    // Shows a milestone name in the log without the secret token.
    static std::string LoggableEventName(const MyAdsManager& manager, const std::string& eventName);

    MyAdsManager& manager_;
};

}  // namespace depot
