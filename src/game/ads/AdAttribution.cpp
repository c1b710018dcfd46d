/*
 * Turns a reached level or a named event into two delayed sends, one for each attribution service.
 * OnRecordLv picks the name, RecordEvent starts one sequence per service, and each sequence sets
 * up its service if need be, waits, then sends and logs. The manager holds the set-up flags, keys
 * and milestone names, so an AdAttribution can be a temporary. The ad count is a static that
 * OnSaveAdsCount raises and isVideoCountMeet reads.
 */
#include "game/ads/AdAttribution.h"

#include <limits>
#include <vector>

#include "game/ads/MyAdsManager.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"

namespace depot {

namespace {
// The device parameters attribution service A is allowed to collect, in this order.
const std::vector<std::string> kAttributionADeviceParameters = {
    "ip_address", "advertising_id", "developer_device_id", "limit_ad_tracking", "referrer"};
}  // namespace

void AdAttribution::OnRecordLv(int gameLevel) {
    if (gameLevel < MyAdsManager::kFirstRecordedLevel ||
        gameLevel % MyAdsManager::kRecordedLevelStep != 0) {
        return;
    }
    // The bar is one step, whichever milestone level this is. A milestone reached before the bar
    // is met goes out under the generic name with the level appended, and nothing is kept here to
    // send its own name later.
    const auto milestone = manager_.keyValuePairs.find(gameLevel);
    if (milestone != manager_.keyValuePairs.end() &&
        gameLevel >= MyAdsManager::kFirstMilestoneLevel && isVideoCountMeet(manager_, 1)) {
        RecordEvent(milestone->second);
        return;
    }
    RecordEvent(std::string(MyAdsManager::kGenericLevelEvent) + std::to_string(gameLevel));
}

void AdAttribution::RecordEvent(const std::string& eventName) {
    manager_.StartRoutine(SendToServiceB(manager_, eventName));
    manager_.StartRoutine(SendToServiceA(manager_, eventName));
}

bool AdAttribution::isVideoCountMeet(const MyAdsManager& manager, int step) {
    // Widened before multiplying, so a large step cannot overflow int. The count may equal its
    // bound but the age must exceed it: at step 1, an install age of exactly 1200 s is still too
    // young.
    const long long neededShows = static_cast<long long>(step) * MyAdsManager::AD_COUNT_LIMIT;
    return MyAdsManager::_totalAdsCount >= neededShows &&
           GetInstallTimeSeconds(manager) > step * MyAdsManager::kInstallAgePerMilestoneStep;
}

double AdAttribution::GetInstallTimeSeconds(const MyAdsManager& manager) {
    return static_cast<double>(
        manager.engine().clock().Now().SecondsSince(manager.installDateTime));
}

void AdAttribution::OnSaveAdsCount() {
    // Stays at the largest int once there, since one more would be signed overflow.
    if (MyAdsManager::_totalAdsCount < std::numeric_limits<int>::max()) {
        ++MyAdsManager::_totalAdsCount;
    }
    Store& store = manager_.engine().store();
    store.SetInt(keys::kAdsShownCount, MyAdsManager::_totalAdsCount);
    store.Save();
}

void AdAttribution::InitAttributionASdk() {
    // SendToServiceA calls this before each event, so the flag limits the opt-in and connection to
    // the first call.
    if (manager_.fireAttributionAInitialized) {
        return;
    }
    AttributionServiceA::Instance& service =
        manager_.engine().ads().attributionA().SharedInstance(manager_.attributionAApiKey_);
    service.OptIn(kAttributionADeviceParameters);
    service.Connect();
    manager_.fireAttributionAInitialized = true;
}

void AdAttribution::InitAttributionBSdk() {
    if (manager_.fireAttributionBInitialized) {
        return;
    }
    manager_.fireAttributionBInitialized = true;
    AttributionServiceB& service = manager_.engine().ads().attributionB();
    service.Init(manager_.attributionBDevKey_, "");
    service.Start();
}

// Static, with the name taken by value, because the sequence outlives the call that starts it:
// after the wait, a temporary AdAttribution or a reference to the caller's string could be gone.
Routine AdAttribution::SendToServiceA(MyAdsManager& manager, std::string eventName) {
    AdAttribution(manager).InitAttributionASdk();
    co_await Wait(manager.engine().random().Range(MyAdsManager::kMinAttributionDelay,
                                                  MyAdsManager::kMaxAttributionDelay));
    manager.engine()
        .ads()
        .attributionA()
        .SharedInstance(manager.attributionAApiKey_)
        .SendEvent(eventName);
    Log::Error("OnDelaySendAttributionAEvent {}", LoggableEventName(manager, eventName));
}

Routine AdAttribution::SendToServiceB(MyAdsManager& manager, std::string eventName) {
    AdAttribution(manager).InitAttributionBSdk();
    // Drawn separately from service A's delay, so either service may get the event first.
    co_await Wait(manager.engine().random().Range(MyAdsManager::kMinAttributionDelay,
                                                  MyAdsManager::kMaxAttributionDelay));
    manager.engine().ads().attributionB().SendEvent(eventName, {{eventName, "1"}});
    Log::Error("OnSendAttributionBEvent {}", LoggableEventName(manager, eventName));
}

// Milestone names are build secrets: the log names the level instead.
std::string AdAttribution::LoggableEventName(const MyAdsManager& manager,
                                             const std::string& eventName) {
    // The pairs are keyed by level, so a name has to be searched for; one that is no milestone is
    // returned unchanged.
    for (const auto& [level, name] : manager.keyValuePairs) {
        if (name == eventName) {
            return "(milestone of level " + std::to_string(level) + ")";
        }
    }
    return eventName;
}

}  // namespace depot
