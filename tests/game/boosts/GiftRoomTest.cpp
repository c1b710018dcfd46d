// The gift room on the virtual clock: the countdown labels at their edges, the door opening by
// its countdown, the bonus started only through the open door, the courier put back outside
// only if still inside, the door countdown after a bonus, and the video pad: hidden by its
// grant, back 4 s after a bonus, not filling with a finger down, reset by stepping off, and a
// video not completed leaving the door closed.
#include <string>

#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/boosts/BonusAd.h"
#include "game/boosts/BonusManager.h"
#include "game/progression/QuickAds.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace depot {
namespace {

using testing::MakeObject;

// The three spots lie apart, so a courier put out at z = 8 stands neither in the room's trigger
// around the origin nor on the pad centred at x = 6.
constexpr glm::vec3 kRoomPosition{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kOutPosition{0.0f, 0.0f, 8.0f};
constexpr glm::vec3 kPadPosition{6.0f, 0.0f, 8.0f};
constexpr float kBonusSeconds = 3.0f;
constexpr float kDoorSeconds = 5.0f;

// The expected labels fit a count that is clamped at zero, raised by one second and cut to whole
// seconds: 90.4 becomes 91.4 and shows 1:31. Without the clamp, -0.7 would become 0.3 and show
// zero. The door label pads its minutes to two digits, the bonus label does not.
TEST(GiftRoomLabels, countdownsShowOneSecondMoreAndNeverGoNegative) {
    struct Case {
        float secondsLeft;
        const char* door;
        const char* bonus;
    };
    for (const Case& c :
         {Case{90.4f, "01:31", "1:31"}, Case{59.5f, "01:00", "1:00"}, Case{58.9f, "00:59", "0:59"},
          Case{30.4f, "00:31", "0:31"}, Case{0.5f, "00:01", "0:01"}, Case{-0.7f, "00:01", "0:01"},
          Case{-75.0f, "00:01", "0:01"}}) {
        SCOPED_TRACE(c.secondsLeft);
        EXPECT_EQ(DoorCountdownText(c.secondsLeft), c.door);
        EXPECT_EQ(BonusCountdownText(c.secondsLeft), c.bonus);
    }
}

class GiftRoomTest : public testing::PayZoneFixture {
  protected:
    // The class state of MyAdsManager outlives a scene, so it is reset before the ads are
    // configured and the scene is built, and again in the destructor for the tests that follow.
    GiftRoomTest() {
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
        Restart([this](Scene& s) { Build(s); });
    }
    ~GiftRoomTest() override { MyAdsManager::ResetClassState(); }

    void Build(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        MakeObject(scene, "Ads Manager").AddComponent<MyAdsManager>();
        GameObject& room = MakeObject(scene, "Gift Room", kRoomPosition);
        room.tag = "Bonus Room";
        testing::AddTriggerBox(room, {4.0f, 2.0f, 4.0f});
        room_ = &room.AddComponent<BonusManager>();
        room_->player = basics_.courier;
        room_->bonusTimerUI = &MakeObject(scene, "Bonus Timer", {}, nullptr, false);
        room_->doorAnimator = &MakeObject(scene, "Door").AddComponent<Animator>();
        // The running countdowns and the defaults they return to get equal lengths, so the first
        // round and the one after a bonus can be checked against the same constants.
        room_->doorTimeLeft = kDoorSeconds;
        room_->bonusTimeLeft = kBonusSeconds;
        room_->waitTime = kBonusSeconds;
        room_->defaultDoorTime = kDoorSeconds;
        room_->defaultBonusTime = kBonusSeconds;
        room_->doorTimeText = &MakeObject(scene, "Door Label").AddComponent<Text>();
        room_->bonusTimeText = &MakeObject(scene, "Bonus Label").AddComponent<Text>();
        room_->fillImage = &MakeObject(scene, "Bonus Fill").AddComponent<Image>();
        room_->outPosition = kOutPosition;

        // The pad starts inactive. Tests either switch it on by hand or wait for the room to bring
        // it back.
        GameObject& pad = MakeObject(scene, "Gift Pad", kPadPosition, nullptr, false);
        testing::AddTriggerBox(pad, {2.0f, 1.0f, 2.0f});
        pad_ = &pad.AddComponent<BonusAd>();
        pad_->gameManager = basics_.gameManager;
        pad_->bonusManager = room_;
        pad_->progressBar =
            &MakeObject(scene, "Pad Fill", kPadPosition, &pad).AddComponent<Image>();
        // Room and pad point at each other, so this half of the link has to wait until the pad
        // exists.
        room_->bonusAdUI = &pad;
    }
    // Declaring this overload hides the two-argument Walk of the base class, which is why the call
    // inside must be qualified.
    void Walk(glm::vec3 to) { PayZoneFixture::Walk(*basics_.courier, to); }
    glm::vec3 courierAt() const { return basics_.courier->transform.position(); }
    // Both flags are read because a door with "Open" and "Close" set together must not count as
    // open.
    bool doorShownOpen() const {
        return room_->doorAnimator->GetBool("Open") && !room_->doorAnimator->GetBool("Close");
    }

    testing::Basics basics_;
    BonusManager* room_ = nullptr;
    BonusAd* pad_ = nullptr;
};

TEST_F(GiftRoomTest, theDoorOpensWhenItsCountdownHasRunDown) {
    room_->doorTimerIsActive = true;
    // With 0.5 s left the label still reads 00:01. The next 0.6 s carries the clock to 5.1 s, a
    // tenth past the end.
    RunSeconds(kDoorSeconds - 0.5);
    EXPECT_EQ(room_->doorTimeText->text, "00:01");
    EXPECT_FALSE(room_->doorIsOpen);
    RunSeconds(0.6);
    EXPECT_TRUE(room_->doorIsOpen);
    EXPECT_TRUE(doorShownOpen());
    EXPECT_FALSE(room_->doorTimerIsActive);
    EXPECT_EQ(room_->doorTimeText->text, "GIFT ROOM");
}

TEST_F(GiftRoomTest, enteringThroughAClosedDoorStartsNoBonus) {
    Walk(kRoomPosition);
    RunSeconds(1.0);
    EXPECT_FALSE(room_->bonusStarted);
    EXPECT_FALSE(room_->bonusTimerUI->activeSelf());
}

TEST_F(GiftRoomTest, theCourierStillInsideAtTheEndIsPutOutsideAtHisHeight) {
    room_->OpenDoor();
    // The position is set directly to give a height of 0.3, which differs from the 0 in
    // kOutPosition. The final comparison can then tell a kept height from a copied one.
    basics_.courier->transform.SetPosition({0.5f, 0.3f, 0.5f});  // on the hover board
    Step(2);
    ASSERT_TRUE(room_->bonusStarted);
    EXPECT_TRUE(room_->bonusTimerUI->activeSelf());
    // About 2.6 s remain here, shown as 0:03. The full bonus length that follows ends the run
    // about 0.4 s after the bonus is over.
    RunSeconds(0.4);
    EXPECT_EQ(room_->bonusTimeText->text, "0:03");
    RunSeconds(kBonusSeconds);
    EXPECT_EQ(courierAt(), (glm::vec3{kOutPosition.x, 0.3f, kOutPosition.z}));
    EXPECT_FALSE(room_->bonusStarted);
    EXPECT_FALSE(room_->doorIsOpen);
    EXPECT_TRUE(room_->doorAnimator->GetBool("Close"));
    EXPECT_TRUE(room_->doorTimerIsActive);
    EXPECT_FALSE(room_->bonusTimerUI->activeSelf());
    EXPECT_EQ(room_->fillImage->fillAmount, 1.0f);
    // The door countdown has already been running for those 0.4 s, hence the wide tolerance. The
    // bonus time is back at its default and standing still, so it is compared exactly.
    EXPECT_NEAR(room_->doorTimeLeft, kDoorSeconds, 0.5f);
    EXPECT_EQ(room_->bonusTimeLeft, kBonusSeconds);
}

TEST_F(GiftRoomTest, leavingDuringTheBonusDoesNotStopItAndTheCourierIsNotMoved) {
    room_->OpenDoor();
    Walk(kRoomPosition);
    Step(2);
    // This spot is far from both the room and kOutPosition, so an unchanged position at the end
    // proves that the courier was not put outside.
    const glm::vec3 outside{-9.0f, 0.0f, -9.0f};
    Walk(outside);
    RunSeconds(1.0);
    EXPECT_TRUE(room_->bonusStarted);
    EXPECT_FALSE(room_->isInsideBonusRoom);
    RunSeconds(kBonusSeconds);
    EXPECT_FALSE(room_->bonusStarted);
    EXPECT_EQ(courierAt(), outside);
}

TEST_F(GiftRoomTest, thePadComesBackFourSecondsAfterABonusAndItsVideoOpensTheDoor) {
    room_->OpenDoor();
    Walk(kRoomPosition);
    // The run stops about 0.2 s after the bonus ends. Adding 3.7 s gives about 3.9 s, with the pad
    // still hidden, and another 0.2 s gives about 4.1 s, with the pad shown.
    RunSeconds(kBonusSeconds + 0.2);
    ASSERT_FALSE(room_->doorIsOpen);
    RunSeconds(4.0 - 0.3);  // the pad comes back 4 s after the bonus ended
    EXPECT_FALSE(pad_->gameObject().activeSelf());
    RunSeconds(0.2);
    ASSERT_TRUE(pad_->gameObject().activeSelf());

    Walk(kPadPosition);
    // The wait covers filling the pad, then the whole video, then a tenth of a second of margin.
    RunSeconds(2.1 + testing::kVideoSeconds + 0.1);
    EXPECT_TRUE(room_->doorIsOpen);
    EXPECT_EQ(room_->doorTimeText->text, "GIFT ROOM");
    EXPECT_FALSE(pad_->gameObject().activeSelf());
}

TEST_F(GiftRoomTest, thePadDoesNotFillWithAFingerDownAndStepsOffEmpty) {
    pad_->gameObject().SetActive(true);
    Walk(kPadPosition);
    input().PressPointer();
    RunSeconds(3.0);
    EXPECT_EQ(pad_->elapsed, 0.0f);
    input().ReleasePointer();
    RunSeconds(1.0);
    // One second fills roughly half the bar; the bound of 0.4 leaves room for the frames spent
    // noticing the courier.
    EXPECT_GT(pad_->progressBar->fillAmount, 0.4f);
    Walk(testing::kAway);
    Step(2);
    EXPECT_EQ(pad_->elapsed, 0.0f);
    EXPECT_EQ(pad_->progressBar->fillAmount, 0.0f);
}

TEST_F(GiftRoomTest, aVideoNotCompletedLeavesTheDoorClosedUntilTheCourierStepsOnAgain) {
    // The early close is scripted for one show, so the second visit below gets a video that runs
    // to its end.
    SimulatedAdServices::Of(engine().ads())
        .simulation()
        .ScriptShow(std::string(testing::kRewardedUnit), ShowOutcome::closeEarly);
    pad_->gameObject().SetActive(true);
    RunSeconds(testing::kAdsReadySeconds);
    Walk(kPadPosition);
    // The stay is long enough for a second fill after the early close, so a count of one show
    // means that the pad waits for the courier to step off.
    RunSeconds(8.0);
    EXPECT_FALSE(room_->doorIsOpen);
    EXPECT_TRUE(pad_->gameObject().activeSelf());
    EXPECT_EQ(testing::ShowsOf(engine(), testing::kRewardedUnit), 1) << "once per stay";
    Walk(testing::kAway);
    Step(2);
    Walk(kPadPosition);
    RunSeconds(2.1 + testing::kVideoSeconds + 0.1);
    EXPECT_TRUE(room_->doorIsOpen);
}

}  // namespace
}  // namespace depot
