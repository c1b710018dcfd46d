// PlayRecorder: comparing what the window fed the engine with what the script has fed so far,
// and writing the difference as script lines.
#include "app/PlayRecorder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "game/core/SaveKeys.h"
#include "platform/FloatBits.h"
#include "platform/Log.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace depot {

namespace {

// A press and a release each at most once per frame, then the held state again: no more
// toggles can change what the frame sees.
constexpr int kMostPointerToggles = 3;

std::string_view EndingOf(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::complete:
            return "complete";
        case ShowOutcome::closeEarly:
            return "close";
        case ShowOutcome::failToDisplay:
            return "fail";
    }
    return "complete";
}

}  // namespace

PlayRecorder::Opened PlayRecorder::Open(const std::filesystem::path& file, std::uint64_t seed,
                                        LocalDateTime start) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        return {nullptr,
                fmt::format("Cannot record to {}: {}", file.string(), std::strerror(errno))};
    }
    std::unique_ptr<PlayRecorder> recorder(new PlayRecorder(file, std::move(out)));
    recorder->Write(
        fmt::format("# Parcel Depot: a play recorded in the window, one frame every 1/60 s.\n"
                    "# Replay it from the save it started from:\n"
                    "#   parcel-depot --headless --script {} --save-dir COPY-OF-THAT-SAVE\n"
                    "seed {}\n"
                    "now \"{}\"\n",
                    file.filename().string(), seed, start.ToText()));
    if (recorder->writeFailed_) {
        return {nullptr,
                fmt::format("Cannot record to {}: the file cannot be written", file.string())};
    }
    return {std::move(recorder), {}};
}

PlayRecorder::PlayRecorder(std::filesystem::path file, std::ofstream out)
    : file_(std::move(file)), out_(std::move(out)) {}

PlayRecorder::~PlayRecorder() {
    Finish();
}

void PlayRecorder::AfterInput(Engine& engine) {
    const Input& input = engine.input();
    FeedPointer(input);
    // Bit for bit: a -0 axis is written as such, since a direction drawn from it may differ.
    if (!SameBits(input.horizontal(), fed_.horizontal) ||
        !SameBits(input.vertical(), fed_.vertical)) {
        fed_.horizontal = input.horizontal();
        fed_.vertical = input.vertical();
        // Each axis as the double that equals the float, so it reads back to the same float.
        frameLines_.push_back(fmt::format("joystick {} {}", static_cast<double>(fed_.horizontal),
                                          static_cast<double>(fed_.vertical)));
    }
    const bool background = engine.paused(PauseReason::background);
    if (background != fed_.background) {
        fed_.background = background;
        frameLines_.emplace_back(background ? "pause" : "resume");
    }
    NoteAdOnScreen(SimulatedAdServices::Of(engine.ads()).simulation());
    NoteSound(engine.store(), true);
}

// Presses and releases until the flags the frame will see match: a tap shorter than a frame
// is a press and a release before the same frame.
void PlayRecorder::FeedPointer(const Input& input) {
    for (int toggle = 0; toggle < kMostPointerToggles; ++toggle) {
        if (fed_.held == input.pointerHeld() && fed_.pressPending == input.pressPending() &&
            fed_.releasePending == input.releasePending()) {
            return;
        }
        if (fed_.held) {
            fed_.releasePending = true;
            frameLines_.emplace_back("finger up");
        } else {
            fed_.pressPending = true;
            frameLines_.emplace_back("finger down");
        }
        fed_.held = !fed_.held;
    }
}

// The overlay's close button ends the ad now: its end time moves earlier than it was.
void PlayRecorder::NoteAdOnScreen(const AdSimulation& simulation) {
    const FullScreenShow* show = simulation.onScreen();
    if (!show) {
        adEnd_.reset();
        return;
    }
    if (adEnd_ && show->endTime < *adEnd_) {
        frameLines_.emplace_back("close ad");
    }
    adEnd_ = show->endTime;
}

void PlayRecorder::NoteSound(const Store& store, bool byPlayer) {
    const std::optional<int> sound = store.HasKey(keys::kSoundMuted)
                                         ? std::optional(store.GetInt(keys::kSoundMuted, 0))
                                         : std::nullopt;
    // A choice the save holds from before is written too; setting it again changes nothing.
    if (byPlayer && sound && sound != fed_.sound) {
        frameLines_.emplace_back(*sound != 0 ? "sound off" : "sound on");
    }
    fed_.sound = sound;
}

void PlayRecorder::Tap(const Engine& engine, const std::string& path) {
    const Scene* scene = engine.activeScene();
    const GameObject* target = scene ? scene->Find(path) : nullptr;
    if (!target || !target->GetComponent<Button>()) {
        return;
    }
    frameLines_.push_back(fmt::format("tap \"{}\"", path));
}

void PlayRecorder::AfterFrame(Engine& engine) {
    AdSimulation& simulation = SimulatedAdServices::Of(engine.ads()).simulation();
    // How each full-screen ad this frame showed ends, set before the frame's other input: a tap
    // may be what showed it.
    std::vector<std::string> lines;
    for (const AdRequest& request : simulation.RequestsAfter(requestsSeen_)) {
        if (IsFullScreenService(request.service) && request.action == "show") {
            lines.push_back(fmt::format("ad {}", EndingOf(simulation.policy().showOutcome)));
        }
    }
    requestsSeen_ = simulation.requestCount();
    lines.insert(lines.end(), frameLines_.begin(), frameLines_.end());
    frameLines_.clear();
    fed_.pressPending = false;
    fed_.releasePending = false;
    NoteAdOnScreen(simulation);
    NoteSound(engine.store(), false);

    if (lines.empty()) {
        ++framesUnwritten_;
        if (framesUnwritten_ >= kMostFramesUnwritten) {
            WriteWait();
        }
        return;
    }
    WriteWait();
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    Write(text);
    framesUnwritten_ = 1;  // the frame these lines came before
}

void PlayRecorder::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    WriteWait();
    out_.close();
}

void PlayRecorder::WriteWait() {
    if (framesUnwritten_ > 0) {
        Write(fmt::format("wait {} frames\n", framesUnwritten_));
        framesUnwritten_ = 0;
    }
}

void PlayRecorder::Write(const std::string& text) {
    out_ << text << std::flush;
    if (!out_ && !writeFailed_) {
        writeFailed_ = true;
        Log::Error("The recorded play cannot be written to {}; the rest of the play is not kept",
                   file_.string());
    }
}

}  // namespace depot
