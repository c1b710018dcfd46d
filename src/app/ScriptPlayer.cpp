// ScriptPlayer: playing a script, line by line, before the frames.
#include "app/ScriptPlayer.h"

#include <utility>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/StateDump.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace depot {

namespace {

// An object with a PlayerController wins; the tag is tried only in a scene without one, and then
// the first match in scene order is taken. Null when both searches fail, which GoTo reports as a
// script error.
GameObject* FindCourier(const Scene& scene) {
    if (const auto* courier = scene.FindObjectOfType<PlayerController>()) {
        return &courier->gameObject();
    }
    for (const auto& object : scene.objects()) {
        if (object->CompareTag(tags::kPlayer)) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, double frameSeconds)
    : script_(std::move(script)),
      frameSeconds_(frameSeconds),
      dumper_([](Engine& engine) { return DumpState(engine); }) {}

// Commands run in a burst until one starts a wait or the list ends, so lines with no wait between
// them act before the same frame. With "wait 3 frames" as the first line, waitUntilFrame_ becomes
// 3 and framesRun_ goes 1, 2, 3 over three calls; the fourth call finds 3 < 3 false and runs the
// next line.
bool ScriptPlayer::BeforeFrame(Engine& engine) {
    // Comes before the commands because ScriptNextAd moves requestsSeen up to the present, which
    // would skip a show recorded during the last frame.
    RestoreAdPolicyWhenUsed(SimulatedAdServices::Of(engine.ads()).simulation());
    while (!Waiting() && next_ < commands().size()) {
        const ScriptCommand& command = commands()[next_++];
        if (!Run(command, engine)) {
            return false;
        }
    }
    ++framesRun_;
    return true;
}

bool ScriptPlayer::Run(const ScriptCommand& command, Engine& engine) {
    Input& input = engine.input();
    // May be null. Only goto and tap need a scene, so they check for it and the other commands
    // work without one.
    Scene* scene = engine.activeScene();
    switch (command.kind) {
        case ScriptCommand::Kind::seed:
        case ScriptCommand::Kind::now:
            return true;  // taken before the run starts
        case ScriptCommand::Kind::wait:
            // Counted from framesRun_ before this frame is added, so the coming frame is the first
            // of the wait. A wait of no frames leaves Waiting() false and the next line runs at
            // once.
            waitUntilFrame_ = framesRun_ + HeadlessFrameCount(command.seconds, frameSeconds_);
            return true;
        case ScriptCommand::Kind::waitFrames:
            waitUntilFrame_ = framesRun_ + command.frames;
            return true;
        case ScriptCommand::Kind::joystick:
            input.SetJoystick(command.horizontal, command.vertical);
            return true;
        case ScriptCommand::Kind::fingerDown:
            input.PressPointer();
            return true;
        case ScriptCommand::Kind::fingerUp:
            input.ReleasePointer();
            return true;
        case ScriptCommand::Kind::goTo:
            return scene ? GoTo(command, *scene) : Fail(command, "no scene is open");
        case ScriptCommand::Kind::tap:
            return scene ? Tap(command, *scene) : Fail(command, "no scene is open");
        case ScriptCommand::Kind::ad:
            ScriptNextAd(command.ad, SimulatedAdServices::Of(engine.ads()).simulation());
            return true;
        case ScriptCommand::Kind::closeAd:
            return CloseAd(command, SimulatedAdServices::Of(engine.ads()).simulation());
        case ScriptCommand::Kind::pause:
            engine.SetPaused(PauseReason::background, true);
            return true;
        case ScriptCommand::Kind::resume:
            engine.SetPaused(PauseReason::background, false);
            return true;
        case ScriptCommand::Kind::soundOn:
        case ScriptCommand::Kind::soundOff:
            // The stored key means muted, so the value is the reverse of the command: "sound off"
            // stores 1 and "sound on" stores 0.
            engine.store().SetInt(keys::kSoundMuted,
                                  command.kind == ScriptCommand::Kind::soundOff ? 1 : 0);
            return true;
        case ScriptCommand::Kind::dump:
            return Dump(command, engine);
    }
    return Fail(command, "unknown command");
}

// The path is looked up when the line is played, so it must name an object that exists at that
// moment.
bool ScriptPlayer::GoTo(const ScriptCommand& command, Scene& scene) {
    GameObject* target = scene.Find(command.argument);
    if (!target) {
        return Fail(command, fmt::format("no object \"{}\"", command.argument));
    }
    GameObject* courier = FindCourier(scene);
    if (!courier) {
        return Fail(command, "goto: the scene has no courier");
    }
    const glm::vec3 to = target->transform.position();
    const glm::vec3 from = courier->transform.position();
    // The courier keeps its own height: a target at (4, 2, 7) and a courier at y 0.5 give (4, 0.5,
    // 7).
    courier->transform.SetPosition(glm::vec3{to.x, from.y, to.z});
    return true;
}

bool ScriptPlayer::Tap(const ScriptCommand& command, Scene& scene) {
    GameObject* target = scene.Find(command.argument);
    if (!target) {
        return Fail(command, fmt::format("no object \"{}\"", command.argument));
    }
    auto* button = target->GetComponent<Button>();
    if (!button) {
        return Fail(command, fmt::format("\"{}\" has no button", command.argument));
    }
    button->Click();  // does nothing when the button is not interactable
    return true;
}

bool ScriptPlayer::Dump(const ScriptCommand& command, Engine& engine) {
    // The dump shows the state before the coming frame, with the effects of earlier lines due at
    // the same frame already in it.
    if (!WriteStateDump(dumper_(engine), command.argument)) {
        return Fail(command, fmt::format("cannot write the state dump to {}", command.argument));
    }
    return true;
}

bool ScriptPlayer::CloseAd(const ScriptCommand& command, AdSimulation& simulation) {
    if (!simulation.onScreen()) {
        return Fail(command, "close ad: no full-screen ad is on screen");
    }
    simulation.CloseEarly();
    return true;
}

// The simulated services draw a show's ending when the game shows the ad, so the ending is set
// as their default now and put back once a full-screen show is recorded. A no-fill is the
// simulation's own one-shot: only the next full-screen load finds none.
void ScriptPlayer::ScriptNextAd(ScriptedAd ad, AdSimulation& simulation) {
    AdSimulationPolicy& policy = simulation.policy();
    // Shows recorded up to now are passed over, so only a later one can use up this setting.
    pendingAd_.requestsSeen = simulation.requestCount();
    if (ad == ScriptedAd::noFill) {
        simulation.FailNextFullScreenLoad();
        return;
    }
    // Saved only while nothing is pending, or a second ad line would save a scripted ending as the
    // one to go back to. With a default of complete, "ad close" then "ad fail" leaves restoreShow
    // at complete.
    if (!pendingAd_.restoreShow) {
        pendingAd_.restoreShow = policy.showOutcome;
    }
    switch (ad) {
        case ScriptedAd::complete:
            policy.showOutcome = ShowOutcome::complete;
            break;
        case ScriptedAd::close:
            policy.showOutcome = ShowOutcome::closeEarly;
            break;
        case ScriptedAd::fail:
            policy.showOutcome = ShowOutcome::failToDisplay;
            break;
        case ScriptedAd::noFill:
            break;
    }
}

void ScriptPlayer::RestoreAdPolicyWhenUsed(AdSimulation& simulation) {
    for (const AdRequest& request : simulation.RequestsAfter(pendingAd_.requestsSeen)) {
        // Other requests, such as loads, leave the ending in place. The first full-screen show
        // puts the old value back and empties restoreShow, so further shows in the same batch
        // change nothing.
        if (IsFullScreenService(request.service) && request.action == "show" &&
            pendingAd_.restoreShow) {
            simulation.policy().showOutcome = *pendingAd_.restoreShow;
            pendingAd_.restoreShow.reset();
        }
    }
    // Moved on even when no ending is pending, so each call looks only at requests made since the
    // one before.
    pendingAd_.requestsSeen = simulation.requestCount();
}

// Returns false in every case, so a command can return the call directly and stop the run. The
// text is kept for error() as well as logged, in the form: run.txt:7: no object "Gate".
bool ScriptPlayer::Fail(const ScriptCommand& command, const std::string& message) {
    error_ = fmt::format("{}:{}: {}", script_.fileName, command.line, message);
    Log::Error("{}", error_);
    return false;
}

}  // namespace depot
