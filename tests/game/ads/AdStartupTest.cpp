// The ads manager's start-up on the simulated services: the install time, first or later
// launch, and when attribution service A connects.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/core/SaveKeys.h"

namespace depot::testing {
namespace {

// The device parameters that service A must be opted in to. The vectors are compared element by
// element, so the order counts too.
const std::vector<std::string> kDeviceParameters = {
    "ip_address", "advertising_id", "developer_device_id", "limit_ad_tracking", "referrer"};

class AdsStartup : public AdsFixture {};

TEST_F(AdsStartup, firstLaunchStoresTheInstallTimeAndConnectsServiceAAtOnce) {
    Manager();
    Load();
    EXPECT_EQ(MyAdsManager::instance.get(), &Manager());
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), StartTime().ToText());
    // No event has been recorded yet, so this connection comes from the first launch alone.
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 1);
    EXPECT_EQ(ads().simulatedAttributionA().lastOptIn(), kDeviceParameters);
    EXPECT_EQ(ads().simulatedAttributionB().initCount(), 1);
    EXPECT_EQ(ads().simulatedAttributionB().startCount(), 1);
    ASSERT_TRUE(ads().simulatedConsent().lastParameters());
    EXPECT_FALSE(ads().simulatedConsent().lastParameters()->tagForUnderAgeOfConsent);
}

TEST_F(AdsStartup, laterLaunchConnectsServiceAJustBeforeItsFirstEvent) {
    const LocalDateTime installed = StartTime().AddSeconds(-100);
    // A readable install time in the store is what makes this a later launch. It has to be there
    // before the manager loads, as does the show count.
    store().SetString(keys::kInstallTime, installed.ToText());
    store().SetInt(keys::kAdsShownCount, 3);
    Manager();
    Load();
    EXPECT_EQ(Manager().installDateTime, installed);
    EXPECT_EQ(MyAdsManager::_totalAdsCount, 3);
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 0);
    Manager().RecordEvent("L_USER_V10");
    // Checked before any time passes: the connection is made inside RecordEvent, ahead of the
    // delayed send, so the event cannot reach service A first.
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 1);
    RunSeconds(2.1);
    EXPECT_EQ(ads().simulatedAttributionA().eventsBeforeConnect(), 0);
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), installed.ToText()) << "never rewritten";
}

TEST_F(AdsStartup, unreadableInstallTimeCountsAsAFirstLaunch) {
    // Text that does not parse as a date is treated like a missing one: the start time takes its
    // place in the manager and in the store, and service A connects at once.
    store().SetString(keys::kInstallTime, "the day before yesterday");
    Manager();
    Load();
    EXPECT_EQ(Manager().installDateTime, StartTime());
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), StartTime().ToText());
    EXPECT_EQ(ads().simulatedAttributionA().connectCount(), 1);
}

TEST_F(AdsStartup, installTimeStoredAsANumberCountsAsAFirstLaunch) {
    // Here the key exists but holds an integer, so a check for the key alone would take this for a
    // later launch. The manager must end up with the start time, stored as text.
    store().SetInt(keys::kInstallTime, 20240301);
    Manager();
    Load();
    EXPECT_EQ(Manager().installDateTime, StartTime());
    EXPECT_EQ(store().GetString(keys::kInstallTime, ""), StartTime().ToText());
}

}  // namespace
}  // namespace depot::testing
