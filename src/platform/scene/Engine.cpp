/*
 * Owns the current scene, drives it frame by frame and swaps it only at the end of a frame.
 * LoadScene merely records an index, which RunFrame acts on after the scene has stepped and the
 * store is written back, so a behaviour may ask for another scene without being destroyed during
 * its own call.
 */
#include "platform/scene/Engine.h"

#include "platform/Log.h"

namespace depot {

Engine::Engine(Store store, DeviceClock clock, std::uint64_t seed)
    : store_(std::move(store)), clock_(std::move(clock)), random_(seed) {
    adServices_.SetPauseHook([this](bool paused) { SetPaused(paused); });
}

Engine::~Engine() {
    // Dying objects and components give their slots back to the engine's tables, so the scene goes
    // while the other members still exist.
    scene_.reset();
}

Scene& Engine::OpenScene(std::unique_ptr<Scene> scene) {
    scene_.reset();
    scene_ = std::move(scene);
    scene_->BringToLife();
    return *scene_;
}

void Engine::LoadScene(int buildIndex) {
    requestedScene_ = buildIndex;
}

bool Engine::RunFrame(double deltaSeconds) {
    input_.BeginFrame();
    clock_.Advance(deltaSeconds);
    adServices_.Advance(deltaSeconds);  // ad callbacks arrive between frames
    if (scene_) {
        scene_->RunFrame(deltaSeconds);
    }
    store_.WriteBack();
    return OpenRequestedScene();
}

// True when nothing was requested. The request is cleared first, so a failure is not retried.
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
    std::unique_ptr<Scene> next = source_->Open(*this, buildIndex);
    if (!next) {
        return false;
    }
    OpenScene(std::move(next));
    return true;
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (scene_) {
        scene_->SendApplicationPause(paused);
    }
    if (paused) {
        store_.WriteBack();
    }
}

void Engine::Quit() {
    store_.Save();
}

}  // namespace depot
