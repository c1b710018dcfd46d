#include "platform/engine/Engine.h"

#include "platform/Log.h"
#include "platform/ads/AdServices.h"

namespace depot {

Engine::Engine(Store store, DeviceClock clock, std::uint64_t seed, std::unique_ptr<AdServices> ads)
    : store_(std::move(store)),
      clock_(std::move(clock)),
      random_(seed),
      adServices_(std::move(ads)) {
    adServices_->SetPauseHook(
        [this](bool paused) { SetPaused(PauseReason::fullScreenAd, paused); });
}

Engine::~Engine() {
    scene_.reset();
}

Scene& Engine::OpenScene(std::unique_ptr<Scene> scene) {
    scene_.reset();
    // The old scene is gone: the new one writes its own save.
    store_.Unseal();
    scene_ = std::move(scene);
    scene_->BringToLife();
    return *scene_;
}

std::unique_ptr<Scene> Engine::ReadScene(int buildIndex) {
    return source_ ? source_->Read(*this, buildIndex) : nullptr;
}

void Engine::LoadScene(int buildIndex) {
    requestedScene_ = buildIndex;
}

bool Engine::RunFrame(double deltaSeconds) {
    input_.BeginFrame();
    clock_.Advance(deltaSeconds);
    // Ad callbacks arrive between frames, and the ad on screen runs its own time: it may end
    // the pause, and then this frame's game time runs.
    adServices_->Advance(deltaSeconds);
    if (scene_) {
        scene_->RunFrame(paused() ? 0.0 : deltaSeconds);
    }
    store_.WriteBack();
    events_.Advance(deltaSeconds);
    return OpenRequestedScene();
}

bool Engine::OpenRequestedScene() {
    if (!requestedScene_) {
        return true;
    }
    const int buildIndex = *requestedScene_;
    requestedScene_.reset();
    if (!source_) {
        Log::Error("Scene {} was requested but no scene source is set", buildIndex);
        return false;
    }
    scene_.reset();
    // What the old scene saved (a level change) is on the file before the next scene plays: the
    // scene's loading is the moment when a wait for the disk costs the player nothing.
    store_.WaitForWrites();
    std::unique_ptr<Scene> next = source_->Open(*this, buildIndex);
    if (!next) {
        return false;
    }
    Log::Info("Opened scene {} \"{}\"", buildIndex, next->name());
    OpenScene(std::move(next));
    return true;
}

void Engine::SetPaused(PauseReason reason, bool begins) {
    const bool wasPaused = paused();
    pauseReasons_ = begins ? pauseReasons_ | Bit(reason) : pauseReasons_ & ~Bit(reason);
    if (paused() == wasPaused) {
        return;
    }
    if (scene_) {
        scene_->SendApplicationPause(paused());
    }
    // An app in the background may be ended without a word: its save is made durable.
    if (paused(PauseReason::background)) {
        store_.Save();
    } else if (paused()) {
        store_.WriteBack();
    }
}

void Engine::Quit() {
    store_.Save();
    store_.WaitForWrites();  // the program ends: the one wait for the disk on the game's thread
}

}  // namespace depot
