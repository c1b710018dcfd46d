// Engine: what lives across scenes. The store, the device clock, the random generator, the
// input, the ad and attribution services that the program plugs in (through their interfaces
// only), the game's event stream, the handle tables of its objects and components, and the scene
// manager that opens scenes by build index at the end of a frame. It also holds the app's pause:
// while any reason for it lasts (a full-screen ad, the background), frames still run, so that the
// ad services deliver their callbacks and the screen is drawn, but the scene's game time stands
// still.
// Depends on: platform/scene (Scene, SceneHost), events, Store, DeviceClock, Random, Input;
// AdServices by name only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Random.h"
#include "platform/events/GameEvents.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/store/Store.h"
#include "platform/time/DeviceClock.h"

namespace depot {

class AdServices;

// Makes the scene of a build index (from the scene files, in the program).
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    // How many scenes the build lists (index 0 is the start scene).
    virtual int SceneCount() const = 0;
    // Null when the scene cannot be made; the reason is logged.
    virtual std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) = 0;
    // The scene of a build index for reading what its objects are set up with, never to be
    // brought to life. It may be one the source made earlier in an engine of its own; it must
    // end before the source does. By default, a scene made as Open makes it.
    virtual std::unique_ptr<Scene> Read(Engine& engine, int buildIndex) {
        return Open(engine, buildIndex);
    }
};

// Why the app is paused; the pause lasts until every reason has ended.
enum class PauseReason { fullScreenAd, background };

class Engine final : public SceneHost {
  public:
    Engine(Store store, DeviceClock clock, std::uint64_t seed, std::unique_ptr<AdServices> ads);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Store& store() { return store_; }
    DeviceClock& clock() { return clock_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    // The scene's view of its engine (see SceneHost).
    Engine& engine() override { return *this; }
    HandleTables& handles() override { return handles_; }
    AdServices& ads() { return *adServices_; }
    GameEvents& events() { return events_; }

    void SetSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    // Opens a scene now, replacing the active one (the program's first scene, tests), and lets
    // the store take writes again if a level change had sealed it.
    Scene& OpenScene(std::unique_ptr<Scene> scene);
    // Opens the scene of a build index at the end of the current frame; everything of the old
    // scene ends with it.
    void LoadScene(int buildIndex);
    Scene* activeScene() const { return scene_.get(); }
    // The scene of a build index made from its data but never brought to life, for reading what
    // its objects are set up with (see SceneSource::Read); null without a scene source or when
    // it cannot be made.
    std::unique_ptr<Scene> ReadScene(int buildIndex);
    // How many scenes the build lists; 0 without a scene source.
    int SceneCount() const { return source_ ? source_->SceneCount() : 0; }

    // One frame of `deltaSeconds` of device time; of no game time while paused. False when a
    // requested scene could not be opened.
    bool RunFrame(double deltaSeconds);
    // A reason for the pause begins (true) or ends (false). Behaviours hear OnApplicationPause
    // when the first reason begins and when the last one ends.
    void SetPaused(PauseReason reason, bool begins);
    // The app went to the background (true) or came back (false).
    void SetPaused(bool paused) { SetPaused(PauseReason::background, paused); }
    bool paused() const { return pauseReasons_ != 0; }
    bool paused(PauseReason reason) const { return (pauseReasons_ & Bit(reason)) != 0; }
    // Writes the store back durably and waits for the disk; called when the program ends.
    void Quit();

  private:
    static unsigned Bit(PauseReason reason) { return 1u << static_cast<unsigned>(reason); }
    bool OpenRequestedScene();

    Store store_;
    DeviceClock clock_;
    Random random_;
    Input input_;
    std::unique_ptr<AdServices> adServices_;
    GameEvents events_;
    HandleTables handles_;  // outlives the scene, whose objects leave it when they end
    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> requestedScene_;
    unsigned pauseReasons_ = 0;  // a bit for each PauseReason that lasts
};

}  // namespace depot
