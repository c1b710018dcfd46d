/*
 * Plays a headless run as a chain of sessions, each in a newly started engine, with one autopilot
 * and one player model serving the whole run. For each session RunSessions takes a plan from the
 * model, starts the engine at the simulated time, has Session run the frames, then sends the app
 * to the background and quits it. Play time, the clock and the session number pass from one engine
 * to the next in local variables. New events are written after every frame, and a frame or write
 * that fails ends the run with kExitFailure.
 */
#include "app/SessionRunner.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/EventFile.h"
#include "app/HeadlessRunner.h"
#include "app/Startup.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/StateDump.h"
#include "platform/time/DeviceClock.h"

namespace depot {

namespace {

// A player does not leave in the middle of a full-screen ad: the session waits for its end,
// but not beyond this.
constexpr double kLongestAdWaitSeconds = 120.0;

bool AdOnScreen(Engine& engine) {
    return SimulatedAdServices::Of(engine.ads()).simulation().onScreen() != nullptr;
}

// Gives 0 without a scene or a GameManager, so the sessionEnd event can be posted whatever is
// open.
int Wallet(Engine& engine) {
    const Scene* scene = engine.activeScene();
    const GameManager* manager = scene ? scene->FindObjectOfType<GameManager>() : nullptr;
    return manager ? manager->currentMoney : 0;
}

int LevelOf(Engine& engine) {
    const Scene* scene = engine.activeScene();
    return scene ? scene->buildIndex() : 0;
}

// One session's frames, its look away included, as the autopilot plays them.
class Session {
  public:
    Session(Engine& engine, const Options& options, Autopilot& pilot, EventFile* events,
            std::ostream& err)
        : engine_(engine), options_(options), pilot_(pilot), events_(events), err_(err) {}

    // Runs `frames` frames; false after telling `err` why it stopped.
    bool Run(long long frames) {
        for (long long i = 0; i < frames; ++i) {
            if (!Frame()) {
                return false;
            }
        }
        return true;
    }

    // Frames until no full-screen ad is on screen, within a bound.
    bool RunToTheAdsEnd() {
        // At 0.02 s a frame the bound is about 6000 frames. Reaching it still counts as success,
        // and the session then ends with the ad on screen. These frames come on top of the planned
        // length.
        const long long most = HeadlessFrameCount(kLongestAdWaitSeconds, options_.frameTime);
        for (long long i = 0; i < most && AdOnScreen(engine_); ++i) {
            if (!Frame()) {
                return false;
            }
        }
        return true;
    }

    // Without an event file this succeeds and does nothing. options_.events may be read here
    // because events_ is set only when that option is.
    bool WriteEvents() {
        if (events_ && !events_->Write(engine_.events())) {
            err_ << "Cannot write the events to " << options_.events->string() << '\n';
            return false;
        }
        return true;
    }

    long long frames() const { return frames_; }
    double adSeconds() const { return adSeconds_; }

  private:
    bool Frame() {
        if (!pilot_.BeforeFrame(engine_)) {
            err_ << pilot_.error() << '\n';
            return false;
        }
        // Looked at after the pilot has acted but before the frame runs, so an ad that opens
        // during a frame is counted from the next one.
        if (AdOnScreen(engine_)) {
            adSeconds_ += options_.frameTime;
        }
        if (!engine_.RunFrame(options_.frameTime)) {
            err_ << "The scene asked for cannot be opened; see the log\n";
            return false;
        }
        ++frames_;
        // A notice from the store is passed on to the user but does not stop the session.
        if (std::optional<std::string> notice = engine_.store().TakeNotice()) {
            err_ << *notice << '\n';
        }
        return WriteEvents();
    }

    Engine& engine_;
    const Options& options_;
    Autopilot& pilot_;
    EventFile* events_;
    std::ostream& err_;
    long long frames_ = 0;
    double adSeconds_ = 0;
};

bool WriteSessionDump(Engine& engine, const std::filesystem::path& folder, int number,
                      std::ostream& err) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = folder / fmt::format("session-{}.json", number);
    // Despite its name, made holds the error from creating the folder; a folder that already
    // exists is no error. When it is set, no dump is attempted.
    if (made || !WriteStateDump(DumpGameState(engine), file)) {
        err << "Cannot write the state dump to " << file.string() << '\n';
        return false;
    }
    return true;
}

}  // namespace

int RunSessions(const Options& options, const ComponentTypes& types, std::ostream& out,
                std::ostream& err) {
    std::optional<EventFile> events;
    if (options.events) {
        events = EventFile::Open(*options.events);
        if (!events) {
            err << "Cannot write the events to " << options.events->string() << '\n';
            return kExitFailure;
        }
    }
    Autopilot pilot(out, options.frameTime, options.seed);
    PlayerModel model(options.seed, options.habits);
    Options run = options;
    LocalDateTime now = options.now.value_or(DeviceClock::Real().Now());
    // Zero or less means no limit on play time.
    const double playLimit = options.seconds > 0 ? options.seconds : 0;
    const auto wallStart = std::chrono::steady_clock::now();
    double played = 0;
    double breakBefore = 0;
    long long frames = 0;
    int number = 0;
    std::unique_ptr<Engine> last;
    // The half frame absorbs rounding in the summed time: with a limit of 60 s and 0.02 s frames,
    // 59.9999 is not below 59.99, so no tiny extra session starts.
    while (playLimit <= 0 || played < playLimit - options.frameTime / 2) {
        const SessionPlan plan = model.Next();
        if (options.days > 0 && plan.day >= options.days) {
            break;
        }
        ++number;
        double length = plan.playSeconds;
        if (playLimit > 0) {
            // The last session is cut to fit: with a limit of 100 s and 90 s played, a plan of 30
            // s becomes 10 s.
            length = std::min(length, playLimit - played);
        }
        run.now = now;
        last.reset();  // one program at a time, as on the phone
        std::unique_ptr<Engine> engine = StartEngine(run, types, err);
        if (!engine) {
            return kExitFailure;
        }
        // The stream's time is the play time of the whole run.
        engine->events().Advance(played);
        const Store& saved = engine->store();
        engine->events().Post(GameEvent{0, saved.GetInt(keys::kLevel, 1),
                                        GameEventKind::sessionStart, now.ToText(), 0,
                                        saved.GetInt(keys::kCurrentMoney, 0), number, breakBefore});
        pilot.BeginSession();
        if (events) {
            events->FollowNewStream();
        }
        Session session(*engine, run, pilot, events ? &*events : nullptr, err);
        const long long sessionFrames = HeadlessFrameCount(length, options.frameTime);
        // A look away planned past the cut length is dropped: one at 25 s in a session cut to 10 s
        // never happens.
        const bool looksAway = plan.lookAwayAt >= 0 && plan.lookAwayAt < length;
        const long long beforeLookAway =
            looksAway ? HeadlessFrameCount(plan.lookAwayAt, options.frameTime) : sessionFrames;
        if (!session.Run(beforeLookAway)) {
            return kExitFailure;
        }
        if (looksAway) {
            // The app sits in the background for a while, then comes back to the front.
            engine->SetPaused(true);
            engine->clock().Advance(plan.lookAwaySeconds);
            engine->SetPaused(false);
            // The rest is found by subtraction, so both parts add up to sessionFrames whatever the
            // rounding of the first.
            if (!session.Run(sessionFrames - beforeLookAway)) {
                return kExitFailure;
            }
        }
        if (!session.RunToTheAdsEnd()) {
            return kExitFailure;
        }
        // The player leaves: the app goes to the background, and the program ends there.
        engine->SetPaused(true);
        engine->events().Post(GameEvent{0, LevelOf(*engine), GameEventKind::sessionEnd,
                                        engine->clock().Now().ToText(), 0, Wallet(*engine), number,
                                        session.adSeconds()});
        // No frame follows to write the sessionEnd event, so it is written here.
        if (!session.WriteEvents()) {
            return kExitFailure;
        }
        pilot.EndSession(*engine);
        engine->Quit();
        if (options.sessionDumps &&
            !WriteSessionDump(*engine, *options.sessionDumps, number, err)) {
            return kExitFailure;
        }
        // Counts frames really run, ad waits included, but neither breaks nor time spent looking
        // away.
        played += static_cast<double>(session.frames()) * options.frameTime;
        frames += session.frames();
        now = engine->clock().Now().AddSeconds(static_cast<long long>(plan.breakAfterSeconds));
        // Cut to whole seconds just as the clock's step is, so the next sessionStart reports the
        // break that really passed: 90.7 gives 90 in both.
        breakBefore = static_cast<double>(static_cast<long long>(plan.breakAfterSeconds));
        // Kept past the loop because the final state dump reads the last session's engine.
        last = std::move(engine);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    if (options.dumpState && last) {
        if (!WriteStateDump(DumpGameState(*last), *options.dumpState)) {
            err << "Cannot write the state dump to " << options.dumpState->string() << '\n';
            return kExitFailure;
        }
    }
    out << fmt::format(
               "Ran {} sessions: {:.3f} s of game time in {} frames ({:.3f} s of wall time)",
               number, played, frames, wall.count())
        << '\n';
    return kExitSuccess;
}

}  // namespace depot
