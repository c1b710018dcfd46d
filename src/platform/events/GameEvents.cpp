/*
 * Stamps posted events with the run's time, keeps them in a bounded record and turns an event into
 * JSON text. Post overwrites any time the caller set, and the time moves only through Advance, so
 * events posted between two Advance calls share one stamp. ToJsonLine works on a single event and
 * does not touch the stream.
 */
#include "platform/events/GameEvents.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace depot {

namespace {

constexpr double kTimeResolution = 1000.0;  // the file keeps milliseconds

}  // namespace

std::string_view KindName(GameEventKind kind) {
    // Without a default case, a compiler can warn about a kind that has no text here.
    switch (kind) {
        case GameEventKind::purchase:
            return "purchase";
        case GameEventKind::zoneOpened:
            return "zone opened";
        case GameEventKind::portOpened:
            return "port opened";
        case GameEventKind::stationStep:
            return "station step";
        case GameEventKind::upgradeStep:
            return "upgrade step";
        case GameEventKind::workerHired:
            return "worker hired";
        case GameEventKind::boost:
            return "boost";
        case GameEventKind::levelUp:
            return "level up";
        case GameEventKind::taskClaim:
            return "task claim";
        case GameEventKind::dailyClaim:
            return "daily claim";
        case GameEventKind::carSent:
            return "car sent";
        case GameEventKind::levelChange:
            return "level change";
        case GameEventKind::boostOffered:
            return "boost offered";
        case GameEventKind::welcomeBack:
            return "welcome back";
        case GameEventKind::sessionStart:
            return "session start";
        case GameEventKind::sessionEnd:
            return "session end";
        case GameEventKind::adShown:
            return "ad shown";
        case GameEventKind::adClosed:
            return "ad closed";
    }
    return "unknown";
}

std::string ToJsonLine(const GameEvent& event) {
    // ordered_json keeps the order of insertion; plain json would sort the keys by name.
    nlohmann::ordered_json line;
    // For example, 12.34567 becomes 12345.67, rounds to 12346 and is written as 12.346.
    line["time"] = std::round(event.time * kTimeResolution) / kTimeResolution;
    line["level"] = event.level;
    line["kind"] = KindName(event.kind);
    line["name"] = event.name;
    line["price"] = event.price;
    line["wallet"] = event.wallet;
    line["count"] = event.count;
    if (event.kind == GameEventKind::sessionStart || event.kind == GameEventKind::sessionEnd) {
        line["seconds"] = std::round(event.seconds * kTimeResolution) / kTimeResolution;
    }
    return line.dump();
}

void GameEvents::Post(GameEvent event) {
    event.time = time_;
    events_.Add(std::move(event));
}

}  // namespace depot
