// SaveKeys: every key of the saved game, in one place. Keys are exact, case-sensitive texts;
// composite keys join a scene name or a port number to a fixed part with no separator.
#pragma once

#include <string>
#include <string_view>

namespace depot::keys {

// Game core.
inline constexpr std::string_view kUserStatus = "userStatus";  // "new" until the first-start grant
inline constexpr std::string_view kCurrentMoney = "currentMoney";
inline constexpr std::string_view kLevel = "Level";        // build index of the level to open
inline constexpr std::string_view kTutorial = "tutorial";  // "Uncompleted" or "Completed"

// Ports.
inline constexpr std::string_view kUnlockedPort = "UnlockedPort";
inline std::string PortPrice(int portNumber) {
    return std::to_string(portNumber) + "Price";
}

// Pay zones named in the scene.
inline std::string MachinePrice(std::string_view machineName) {
    return std::string(machineName) + "Price";
}
inline std::string OfficePrice(std::string_view officeName) {
    return std::string(officeName) + " Price";
}
inline std::string BonusPrice(std::string_view bonusName) {
    return std::string(bonusName) + "Price";
}
inline constexpr std::string_view kNextLevelPrice = "Next Level Price Price";

// Car capacity stations.
inline std::string CarUpgradeIndex(int portNumber) {
    return "Car Upgrade Index" + std::to_string(portNumber);
}
inline std::string CarUpgradePrice(int portNumber) {
    return "Car Upgrade Price" + std::to_string(portNumber);
}

// Upgrade stations.
inline constexpr std::string_view kPlayerCapacityIndex = "Player Capacity Index";
inline constexpr std::string_view kPlayerSpeedIndex = "Player Speed Index";
inline constexpr std::string_view kMachinesCapacityIndex = "Machines Capacity Index";
inline constexpr std::string_view kHireWorkerIndex = "Hire Worker Index";
inline constexpr std::string_view kWorkerCapacityIndex = "Worker Capacity Index";
inline constexpr std::string_view kWorkerSpeedIndex = "Worker Speed Index";

// Player level and tasks.
inline constexpr std::string_view kPlayLevel = "PLAY_LEVEL_KEY";
inline constexpr std::string_view kPlayExp = "PLAY_EXP_KEY";
inline std::string TaskProgress(std::string_view taskName) {
    return std::string(taskName) + "Progress";
}
inline std::string TaskCollectStatus(std::string_view taskName) {
    return std::string(taskName) + "collect status";
}

// Daily rewards.
inline constexpr std::string_view kNextRewardIndex = "Next_Reward_Index";
inline constexpr std::string_view kRewardClaimDatetime = "Reward_Claim_Datetime";
inline constexpr std::string_view kMetals = "Metals";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kGems = "Gems";

// Ads.
inline constexpr std::string_view kAdsShownCount = "sum_count_";
inline constexpr std::string_view kInstallTime = "inst_time";

// Settings the player chose.
inline constexpr std::string_view kSoundMuted = "soundMuted";  // 1: muted, 0: sound on

// Flag values.
inline constexpr std::string_view kOld = "old";
inline constexpr std::string_view kNew = "new";
inline constexpr std::string_view kUnlocked = "Unlocked";
inline constexpr std::string_view kCompleted = "Completed";
inline constexpr std::string_view kUncompleted = "Uncompleted";
inline constexpr std::string_view kCollected = "Collected";
inline constexpr std::string_view kUncollected = "uncollected";

}  // namespace depot::keys
