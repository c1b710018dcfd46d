/*
 * Turns the game's event stream into timed lines of text, written to the output and kept in a
 * bounded queue. PrintEvents starts at the count of events already read, words each one through
 * EventLine and hands it to Print. The start time of the level is kept between calls, so that a
 * level change can tell how long the level before it took. A new stream needs BeginSession first,
 * or the old count would be applied to it.
 */
#include "app/AutopilotPrintout.h"

#include <fmt/format.h>

#include "game/ads/MyAdsManager.h"
#include "platform/events/GameEvents.h"

namespace depot {

namespace {

// Names are matched whole; a boost with no wording of its own falls through to the last line and
// prints under its raw name.
std::string BoostLine(const std::string& name) {
    if (name == "drone") {
        return "boost: a drone delivers gift boxes";
    }
    if (name == "hover board") {
        return "boost: hover board ride";
    }
    if (name == "double experience") {
        return fmt::format("boost: double experience for {:g} s", MyAdsManager::kDoubleExpSeconds);
    }
    if (name == "gift room door") {
        return "gift room door opened";
    }
    if (name == "gift room bonus") {
        return "gift room bonus started";
    }
    return fmt::format("boost: {}", name);
}

// The printout's line for an event; a level change also tells how long the level before took.
std::string EventLine(const GameEvent& event, double secondsOnLevel) {
    switch (event.kind) {
        case GameEventKind::purchase:
        case GameEventKind::zoneOpened:
            return fmt::format("zone \"{}\" opened", event.name);
        case GameEventKind::portOpened:
            return fmt::format("port {} opened: \"{}\"", event.count, event.name);
        case GameEventKind::stationStep:
            return fmt::format("station \"{}\" step {} bought", event.name, event.count);
        case GameEventKind::upgradeStep:
            return fmt::format("upgrade \"{}\" bought: step {}", event.name, event.count);
        case GameEventKind::workerHired:
            return fmt::format("upgrade \"{}\" bought: worker {} hired", event.name, event.count);
        case GameEventKind::boost:
            return BoostLine(event.name);
        case GameEventKind::levelUp:
            return fmt::format("level up to {}", event.count);
        case GameEventKind::taskClaim:
            return fmt::format("task \"{}\" claimed: {} paid", event.name, event.price);
        case GameEventKind::dailyClaim:
            return fmt::format("daily reward claimed: {} {}", event.price, event.name);
        case GameEventKind::carSent:
            return fmt::format("car sent from {} with {} packages", event.name, event.count);
        case GameEventKind::levelChange:
            return fmt::format(
                "level change: \"Level {}\" opens with {} in the wallet after {:.1f} s on the "
                "level before",
                event.count, event.wallet, secondsOnLevel);
        case GameEventKind::boostOffered:
            return fmt::format("boost offered: \"{}\"", event.name);
        case GameEventKind::welcomeBack:
            // A count above 1 marks earnings taken with the video; 0 or 1 reads as a plain
            // collect.
            return fmt::format("welcome back: {} earned while away {}", event.price,
                               event.count > 1 ? "taken twice over for a video" : "collected");
        case GameEventKind::sessionStart:
            return fmt::format("session {} starts at {} after {:.0f} s away", event.count,
                               event.name, event.seconds);
        case GameEventKind::sessionEnd:
            return fmt::format("session {} ends at {} with {} in the wallet ({:.1f} s of ads)",
                               event.count, event.name, event.wallet, event.seconds);
        case GameEventKind::adShown:
            return fmt::format("full-screen ad shown: {}", event.name);
        case GameEventKind::adClosed:
            return fmt::format("full-screen ad closed: {}", event.name);
    }
    // The switch has no default, so a kind without a case lands here and still gets a line.
    return std::string(KindName(event.kind));
}

}  // namespace

void AutopilotPrintout::PrintEvents(const GameEvents& stream) {
    for (const GameEvent& event : stream.After(eventsRead_)) {
        // Measured before a level change moves the start: a level begun at 100 s and left at 460.5
        // s prints 360.5 s. With no start known, it counts from 0.
        const double onLevel = event.time - levelStartedAt_.value_or(0.0);
        Print(event.time, EventLine(event, onLevel));
        if (event.kind == GameEventKind::levelChange) {
            levelStartedAt_ = event.time;
        }
    }
    eventsRead_ = stream.size();
}

void AutopilotPrintout::Print(double time, const std::string& text) {
    events_.push_back(Event{time, text});
    // One line is added per call, so dropping one is enough to hold the limit.
    if (events_.size() > kKeptEvents) {
        events_.pop_front();
    }
    // The padding to seven characters keeps the columns level up to 99999.9 s.
    out_ << fmt::format("[{:7.1f}s] {}", time, text) << '\n';
}

}  // namespace depot
