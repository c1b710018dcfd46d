// RewardPad: what the machine and port video pads share. While the courier stands on the pad
// with his finger off the screen the fill runs up over `waitTime` seconds; when it is full it
// starts again from the remainder and the pad asks for a rewarded video, once per stay. Stepping
// off empties the fill. The video's grant is the pad's own (OnVideoGranted).
// Depends on: MyAdsManager, GameManager, platform/ui Image.
#pragma once

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace depot {

class RewardPad : public Behaviour {
  public:
    Ref<GameManager> gameManager;
    float waitTime = 2.0f;  // seconds of standing that fill the pad
    float elapsed = 0.0f;
    Ref<Image> progressBar;
    bool playerInside = false;  // on the pad, and no video asked for since stepping on

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void StartRewardAd();

  protected:
    // False once the pad has nothing more to give.
    virtual bool CanFill() const { return true; }
    virtual void OnVideoGranted() = 0;

  private:
    // Adds one frame to the fill and shows it; true when the fill is complete. A `waitTime`
    // that is not positive completes at once and keeps nothing.
    bool AdvanceFill(float frameSeconds);
    void ShowFill(float amount);
    // The video's grant: the opening's burst and sound, then the pad's own grant.
    void GrantVideo();
};

}  // namespace depot
