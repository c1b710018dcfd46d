// AutopilotSurvey: what the autopilot sees of a scene. When a scene opens it gathers, once, the
// components that stay for the scene's life (stock tables, pay zones, stations, pads, popups,
// upgrade stations and the managers it taps), held by handles that turn null when they go;
// the cars, which come and go, it looks up under the car factories on every look. A look
// lists every place worth a visit now, in scene order, with what each offers; the level's
// next-level zone only once everything else of the level is bought.
// Depends on: scene, physics/Collider, NavigationSystem, game (player, production, cars,
// unlocks, upgrades, progression, boosts, ads), AutopilotPlace.
#pragma once

#include <functional>
#include <vector>

#include "app/AutopilotPlace.h"
#include "platform/scene/Handle.h"

namespace depot {

class BonusManager;
class CarManager;
class CarsFactoryManager;
class DailyRewards;
class GameManager;
class HoverBoardAreaManager;
class LevelUpComponent;
class MyAdsManager;
class NavigationSystem;
class PayZone;
class PlayerController;
class RewardVideosManager;
class Scene;
class SingleTask;
class StockTableManager;
class TasksManager;
class UnlockMachineWithRV;
class UnlockNextLevel;
class UnlockPortWithRV;
class UpgradeCar;
class UpgradeStation;

class AutopilotSurvey {
  public:
    static constexpr int kGiftRoomValue = 1000;  // a bonus package outranks any stock table

    // Gathers the scene's lasting components in one pass, in scene order.
    explicit AutopilotSurvey(const Scene& scene);

    // Every place worth a visit now, in `places` (emptied first: a list kept from look to look
    // keeps its room); `avoided` tells the places left alone for a while.
    using Avoided = std::function<bool(const GameObject&)>;
    void Look(const Avoided& avoided, std::vector<AutopilotPlace>& places) const;
    // Whether any car is in the scene (none can come on a level with no open port).
    bool AnyCar() const;

    PlayerController* courier() const;
    GameManager* gameManager() const;
    TasksManager* tasksManager() const;
    DailyRewards* dailyRewards() const;
    MyAdsManager* adsManager() const;
    RewardVideosManager* boostOffers() const;
    HoverBoardAreaManager* hoverBoardArea() const;
    BonusManager* bonusRoom() const;
    NavigationSystem* navigation() const;
    const std::vector<Ref<LevelUpComponent>>& popups() const { return popups_; }
    const std::vector<Ref<SingleTask>>& tasks() const { return tasks_; }
    // The upgrade station on `object`, or null.
    UpgradeStation* UpgradeStationOn(const GameObject* object) const;

  private:
    using Places = std::vector<AutopilotPlace>;
    // A pay zone, and the display that shows it only while it is on offer (the next port's
    // zone), if its kind has one; the display lives in the zone's component.
    struct Zone {
        Ref<PayZone> zone;
        const ObjectRef* display;
    };

    // Calls `visit` with each car in the scene now, in scene order, until it returns false.
    template <class Visit>
    void VisitCars(Visit visit) const;
    // What a look sees, one kind of place each, in this order.
    void AddTables(Places& places, const Avoided& avoided) const;
    void AddCars(Places& places, const Avoided& avoided) const;
    void AddZones(Places& places, const Avoided& avoided) const;
    void AddCarStations(Places& places, const Avoided& avoided) const;
    void AddUpgradeStations(Places& places, const Avoided& avoided) const;
    void AddMachinePads(Places& places, const Avoided& avoided) const;
    void AddPortPads(Places& places, const Avoided& avoided) const;
    void AddNextLevelZones(Places& places, const Avoided& avoided) const;
    void AddBoostPlaces(Places& places, const Avoided& avoided) const;

    const Scene* scene_;
    Ref<PlayerController> courier_;
    Ref<GameManager> gameManager_;
    Ref<TasksManager> tasksManager_;
    Ref<DailyRewards> dailyRewards_;
    Ref<MyAdsManager> adsManager_;
    Ref<RewardVideosManager> boostOffers_;
    Ref<HoverBoardAreaManager> hoverBoardArea_;
    Ref<BonusManager> bonusRoom_;
    Ref<NavigationSystem> navigation_;
    std::vector<Ref<StockTableManager>> tables_;
    std::vector<Zone> zones_;
    std::vector<Ref<UnlockNextLevel>> nextLevelZones_;
    std::vector<Ref<UpgradeCar>> stations_;
    std::vector<Ref<UnlockMachineWithRV>> machinePads_;
    std::vector<Ref<UnlockPortWithRV>> portPads_;
    std::vector<Ref<LevelUpComponent>> popups_;
    std::vector<Ref<UpgradeStation>> upgradeStations_;
    std::vector<Ref<SingleTask>> tasks_;
    std::vector<Ref<CarsFactoryManager>> factories_;
};

}  // namespace depot
