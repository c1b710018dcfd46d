// The HUD's boost offers and the hover board: offers only from level 5 as the scene starts, the
// rotation with its ring and waits (a single offer coming back), double experience set back to
// a full 60 s, the fuel-gauge rule after a grant, drones per video and one grant per video; the
// hover board area's panel (finger off, once per stay) and the 35-second ride from either
// source, a second grant giving a full ride from that grant.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/boosts/DroneController.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/player/PlayerController.h"
#include "game/progression/QuickAds.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/scene/Animator.h"
#include "platform/scene/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

namespace depot {
namespace {

using testing::MakeObject;

constexpr glm::vec3 kAreaPosition{10.0f, 0.0f, 0.0f};
constexpr glm::vec3 kDroneStart{0.0f, 5.0f, 0.0f};
// A full ring loses 0.02 per step and is empty after 50 steps.
constexpr float kRingPerStep = 0.02f;  // a ring of 1 s
constexpr float kWaitBetween = 2.0f;
// A tenth of a second past the moment of the reward, so the grant has run but the video may still
// be on screen.
constexpr double kGrantSeconds = testing::kVideoSeconds + 0.1;
constexpr int kLongestAdFrames = 60 * 10;  // longer than any test ad lasts

class BoostOffersTest : public testing::PayZoneFixture {
  protected:
    BoostOffersTest() {
        // The ads manager keeps static members that outlive a scene, so they are cleared here and
        // again in the destructor; otherwise one test's counts and instance would reach the next.
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
    }
    ~BoostOffersTest() override { MyAdsManager::ResetClassState(); }

    // Runs once for each scene a test opens and points every member at the new objects. The order
    // matters: MakeCourier needs basics_, the area needs courier_, and the offers need area_.
    void Build(Scene& scene, int offerCount = 3) {
        basics_ = testing::MakeBasics(scene);
        ads_ = &MakeObject(scene, "Ads Manager").AddComponent<MyAdsManager>();
        MakeCourier(scene);
        GameObject& area = MakeObject(scene, "Hover Area", kAreaPosition);
        areaTrigger_ = &testing::AddTriggerBox(area, {2.0f, 1.0f, 2.0f});
        area_ = &area.AddComponent<HoverBoardAreaManager>();
        area_->hoverBoard = &MakeObject(scene, "Board", kAreaPosition, &area);
        area_->hoverBoardTransform = area_->hoverBoard;
        // The last argument creates the panel switched off, so a test that finds it on knows the
        // area opened it.
        area_->hoverBoardRewardUI = &MakeObject(scene, "Hover Panel", {}, nullptr, false);
        area_->playerController = courier_;
        area_->boxCollider = areaTrigger_;
        area_->gameManager = basics_.gameManager;
        area_->rotate = true;
        area_->rotationSpeed = 90.0f;

        GameObject& offers = MakeObject(scene, "Offers");
        offers_ = &offers.AddComponent<RewardVideosManager>();
        // Build can run several times in a test, and the old entries would point into the scene
        // that has gone.
        offerButtons_.clear();
        for (int i = 0; i < offerCount; ++i) {
            // The offers are hidden children of the manager's object, and their order of creation
            // is the index the tests expect. Nothing here sets the manager's progressBar; the
            // rotation test reads it once an offer is up, so the manager has to find it itself.
            GameObject& offer = MakeObject(scene, "Offer " + std::to_string(i), {}, &offers, false);
            MakeObject(scene, "Ring", {}, &offer).AddComponent<Image>();
            offerButtons_.push_back(&offer);
        }
        offers_->fillAmount = kRingPerStep;
        offers_->waitTimeBetweenRewards = kWaitBetween;
        offers_->droneStartPsition = &MakeObject(scene, "Drone Start", kDroneStart);
        // A template is not counted as a drone in the scene: drones() is still 0 after Build.
        GameObject& drone = scene.CreateTemplate("Drone");
        drone.AddComponent<DroneController>();
        offers_->droneTemplate = &drone;
        offers_->hoverBoardArea = area_;
    }
    void MakeCourier(Scene& scene) {
        // The courier is the body made with the basics, so MakeBasics must have run first.
        GameObject& body = *basics_.courier;
        courier_ = &body.AddComponent<PlayerController>();
        courier_->joystick = &MakeObject(scene, "Joystick").AddComponent<Joystick>();
        courier_->animator = &body.AddComponent<Animator>();
        courier_->audioSource = &body.AddComponent<AudioSource>();
        courier_->holdPlace = &MakeObject(scene, "Hold Place", testing::kAway, &body);
        courier_->maxUI = &MakeObject(scene, "Max Label", {}, nullptr, false);
        courier_->hoverBoard = &MakeObject(scene, "Courier Board", testing::kAway, &body, false);
        courier_->onHoverBoardY = 0.3f;
    }
    // A scene opened after another finds the app-open ad loaded and shows it, which stops game
    // time; these timelines start without it.
    void Open(int level, int offerCount = 3) {
        // Stored before the restart, because the level is looked at as the scene starts.
        store().SetInt(keys::kPlayLevel, level);
        SimulatedAdServices::Of(engine().ads())
            .simulation()
            .ScriptShow(std::string(testing::kAppOpenUnit), ShowOutcome::failToDisplay);
        Restart([&](Scene& s) { Build(s, offerCount); });
    }
    // Which offers stand on screen, by index.
    std::vector<int> shownOffers() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < offerButtons_.size(); ++i) {
            if (offerButtons_[i]->activeSelf()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }
    // The rest of the video after its reward: game time stands still until it has gone.
    void WatchToTheEnd() {
        // Ends as soon as no ad is on screen. The frame limit turns an ad that stays for good into
        // a failed check later on instead of an endless loop.
        for (int frame = 0; frame < kLongestAdFrames &&
                            SimulatedAdServices::Of(engine().ads()).simulation().onScreen();
             ++frame) {
            Step();
        }
    }
    int drones() { return static_cast<int>(scene().FindObjectsOfType<DroneController>().size()); }
    bool riding() const { return courier_->onHoverBoard; }
    void StandOnArea() { Walk(*basics_.courier, kAreaPosition); }

    testing::Basics basics_;
    MyAdsManager* ads_ = nullptr;
    PlayerController* courier_ = nullptr;
    Collider* areaTrigger_ = nullptr;
    HoverBoardAreaManager* area_ = nullptr;
    RewardVideosManager* offers_ = nullptr;
    std::vector<GameObject*> offerButtons_;
};

TEST_F(BoostOffersTest, offersComeOnlyFromLevelFiveAsTheSceneStarts) {
    Open(4);
    RunSeconds(10.0);
    EXPECT_TRUE(shownOffers().empty());
    // Raises the level in the running scene without touching the stored one. Ten seconds would be
    // time for several offers, so the empty list shows that the start-up check is not repeated.
    TasksManager::currentPlayLv = 5;  // reached during play
    RunSeconds(10.0);
    EXPECT_TRUE(shownOffers().empty());

    Open(5);
    // Brackets the 2 s wait: nothing at 1.9 s, the first offer by 2.1 s.
    RunSeconds(kWaitBetween - 0.1);
    EXPECT_TRUE(shownOffers().empty());
    RunSeconds(0.2);
    EXPECT_EQ(shownOffers(), std::vector<int>{1}) << "the first offer after index 0";
}

TEST_F(BoostOffersTest, offersRotateWithTheirRingAndAWaitBetween) {
    struct Case {
        int offers;
        std::vector<int> order;
    };
    // The index moves on before an offer is shown, so from 0 three offers come as 1, 2, 0, 1. With
    // a single offer the step wraps straight back to 0.
    for (const Case& c : {Case{3, {1, 2, 0, 1}}, Case{1, {0, 0, 0}}}) {
        SCOPED_TRACE(c.offers);
        Open(5, c.offers);
        // Each check falls about 0.05 s after an offer appears. One round adds 0.5 + 0.55 + 1.95 =
        // 3 s, which is the 1 s ring plus the 2 s wait, so the offset stays the same from round to
        // round.
        RunSeconds(kWaitBetween + 0.05);
        for (int expected : c.order) {
            ASSERT_EQ(shownOffers(), std::vector<int>{expected});
            EXPECT_TRUE(offers_->active);
            EXPECT_EQ(offers_->selectedButton.get(), offerButtons_[expected]);
            RunSeconds(0.5);
            // About 0.55 s of the 1 s ring has gone, leaving near 0.45. The tolerance accepts 0.41
            // to 0.53, which covers the rounding to steps and frames.
            EXPECT_NEAR(offers_->progressBar->fillAmount, 0.47f, 0.06f) << "about half run down";
            RunSeconds(0.55);  // the ring has run out
            EXPECT_TRUE(shownOffers().empty());
            EXPECT_FALSE(offers_->active);
            RunSeconds(kWaitBetween - 0.05);
        }
    }
}

TEST_F(BoostOffersTest, aGrantJustAfterTheRingRanOutStillBringsUpOneOfferAtATime) {
    Open(5);
    RunSeconds(kWaitBetween + 0.05);
    ASSERT_EQ(shownOffers(), std::vector<int>{1});
    RunSeconds(1.05);  // the ring has run out: the next offer is on its way
    ASSERT_FALSE(offers_->active);
    // The wait for the next offer is already running, and the grant asks for the rotation to go on
    // as well. If both waits ran to their end, two offers could stand on screen together.
    offers_->ActivateDoubleExp();  // a grant that was on its way meanwhile
    bool shown = false;
    // Eight seconds cover more than two rounds of 3 s, so a second wait left running would have
    // time to show itself.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        ASSERT_LE(shownOffers().size(), 1u) << "frame " << frame;
        // Remembers that an offer did come; without it a rotation that had stopped would pass the
        // limit of one.
        shown = shown || !shownOffers().empty();
    }
    EXPECT_TRUE(shown);
}

TEST_F(BoostOffersTest, anIndexOutsideTheOffersStartsFromTheFirst) {
    store().SetInt(keys::kPlayLevel, 5);
    Restart([&](Scene& s) {
        Build(s);
        // Set while the scene is being built, before the manager starts. A valid index of 0 would
        // bring up offer 1 first; an invalid one begins at offer 0 instead.
        offers_->index = -3;
    });
    RunSeconds(kWaitBetween + 0.05);
    EXPECT_EQ(shownOffers(), std::vector<int>{0});
}

TEST_F(BoostOffersTest, aGrantArrivingAfterItsSceneHasGoneDoesNothing) {
    Open(5);
    RunSeconds(testing::kAdsReadySeconds);
    offers_->StartDronesRewardVideo();
    // Copied out because ads_ is pointed at a new manager by the next Open. The copy still belongs
    // to the first scene's offers.
    const FiringDelegate grant = ads_->firingMethod;
    Open(5);
    grant();
    RunSeconds(1.0);
    // Counts the drones of the new scene, where a stale grant must leave no trace.
    EXPECT_EQ(drones(), 0);
}

TEST_F(BoostOffersTest, doubleExperienceIsSetBackToAFullMinuteNotAdded) {
    Open(5);
    RunSeconds(kWaitBetween + 0.05);
    // With 30 s left, adding a minute would give 90 and setting it gives 60, so the upper limit of
    // 60 tells the two apart. The lower limit of 59 leaves room for the little game time that
    // passes after the grant.
    ads_->doubleExpCountDown = 30.0f;
    offers_->StartDoubleExpRewardVideo();
    RunSeconds(kGrantSeconds);
    WatchToTheEnd();
    EXPECT_GT(ads_->doubleExpCountDown, 59.0f);
    EXPECT_LE(ads_->doubleExpCountDown, 60.0f);
    EXPECT_TRUE(shownOffers().empty());
    EXPECT_FALSE(offers_->active);
    // Offer 1 was up when the video started, so one wait after the video has gone the next is
    // offer 2.
    RunSeconds(kWaitBetween);
    EXPECT_EQ(shownOffers(), std::vector<int>{2}) << "the rotation moved on";
}

TEST_F(BoostOffersTest, aGrantPullsTheFuelGaugeBackToFortySeconds) {
    Open(5);
    // With the gauge stopped, a change in elapsed comes from the grant and can be compared
    // exactly.
    ads_->active = false;  // the gauge stands still
    // The grant caps the value at 40: 25 is below it and stays, 55 is pulled back.
    for (const auto& [before, after] : {std::pair{25.0f, 25.0f}, std::pair{55.0f, 40.0f}}) {
        ads_->elapsed = before;
        offers_->ActivateDoubleExp();
        EXPECT_EQ(ads_->elapsed, after);
    }
}

TEST_F(BoostOffersTest, eachDroneVideoMakesOneDroneEvenWhenItsRewardIsReportedTwice) {
    Open(5);
    RunSeconds(testing::kAdsReadySeconds);
    offers_->StartDronesRewardVideo();
    RunSeconds(kGrantSeconds);
    ASSERT_EQ(drones(), 1);
    EXPECT_EQ(scene().FindObjectOfType<DroneController>()->transform().position(), kDroneStart);
    // The manager keeps firingMethod after running it, so calling it again stands for a second
    // report of the same reward. The grant has to remember that it was used.
    ads_->firingMethod();  // the same video's reward once more
    EXPECT_EQ(drones(), 1);
    RunSeconds(1.0);
    // A new video arms a new grant, so the one-drone rule holds per video and not for the whole
    // scene.
    offers_->StartDronesRewardVideo();
    RunSeconds(kGrantSeconds);
    EXPECT_EQ(drones(), 2);
}

TEST_F(BoostOffersTest, theAreaOffersItsVideoWithTheFingerOffOncePerStay) {
    Open(1);
    StandOnArea();
    // The courier is on the area with the pointer down, as while steering, and a full second of
    // that must not open the panel. Releasing it brings the panel up within two frames.
    input().PressPointer();
    RunSeconds(1.0);
    EXPECT_FALSE(area_->hoverBoardRewardUI->activeSelf());
    input().ReleasePointer();
    Step(2);
    EXPECT_TRUE(area_->hoverBoardRewardUI->activeSelf());
    // Leaving closes the panel and ends the stay, which lets the next visit open it again.
    Walk(*basics_.courier, testing::kAway);
    Step(2);
    EXPECT_FALSE(area_->hoverBoardRewardUI->activeSelf());
    StandOnArea();
    Step(2);
    EXPECT_TRUE(area_->hoverBoardRewardUI->activeSelf()) << "again after coming back";
}

TEST_F(BoostOffersTest, theRideLastsThirtyFiveSecondsFromEitherGrant) {
    // The area pass goes through a whole video, while the HUD pass calls the grant directly. Open
    // rebuilds the scene for each pass, so no ride carries over.
    for (const bool fromArea : {true, false}) {
        SCOPED_TRACE(fromArea ? "area video" : "HUD offer");
        Open(5);
        RunSeconds(testing::kAdsReadySeconds);
        if (fromArea) {
            StandOnArea();
            Step(2);
            area_->StartRewardAd();
            RunSeconds(kGrantSeconds);
            // The ride begins with the reward, but game time stands still until the video has
            // gone. The 35 s measured below therefore start here.
            WatchToTheEnd();
        } else {
            offers_->ActivateHoverBoard();
        }
        ASSERT_TRUE(riding());
        EXPECT_FALSE(area_->hoverBoard->activeSelf());
        EXPECT_FALSE(area_->hoverBoardRewardUI->activeSelf());
        EXPECT_FALSE(areaTrigger_->enabled);
        // Brackets the end of the ride: still on at 34.8 s, over by 35.1 s. The panel must stay
        // shut although the courier is standing on the area in the first pass.
        RunSeconds(35.0 - 0.2);  // a ride lasts 35 s
        EXPECT_TRUE(riding());
        EXPECT_FALSE(area_->hoverBoardRewardUI->activeSelf()) << "no offer while riding";
        RunSeconds(0.3);
        EXPECT_FALSE(riding());
        EXPECT_TRUE(area_->hoverBoard->activeSelf());
        // The board and its trigger come back together, so the area can offer another ride.
        EXPECT_TRUE(areaTrigger_->enabled);
    }
}

TEST_F(BoostOffersTest, aSecondGrantDuringARideGivesAFullRideFromThatGrant) {
    Open(5);
    area_->ActivateHoverBoard();
    RunSeconds(30.0);
    // The first ride would end at 35 s and the second grant moves the end to 30 + 35 = 65 s. The
    // checks fall at 40 s, when the first end has passed without effect, and at 65.1 s.
    area_->ActivateHoverBoard();
    RunSeconds(10.0);
    EXPECT_TRUE(riding()) << "the first grant's end lapsed";
    RunSeconds(35.0 - 10.0 + 0.1);
    EXPECT_FALSE(riding());
}

TEST_F(BoostOffersTest, aHoverBoardVideoReportedTwiceGivesOneRide) {
    Open(1);
    RunSeconds(testing::kAdsReadySeconds);
    area_->StartRewardAd();
    RunSeconds(kGrantSeconds);
    WatchToTheEnd();
    ASSERT_TRUE(riding());
    RunSeconds(30.0);
    // Comes 30 s into the ride. Restarting would carry it on to 65 s; the check at 35.1 s finds it
    // over, so the repeated report changed nothing.
    ads_->firingMethod();
    RunSeconds(5.1);
    EXPECT_FALSE(riding()) << "the ride was not started again";
}

}  // namespace
}  // namespace depot
