/*
 * Stamps each event with the game time and appends it to the log as "B", whether or not Init or
 * Start came first.
 */
#include "platform/attribution/SimulatedAttributionServiceB.h"

namespace depot {

SimulatedAttributionServiceB::SimulatedAttributionServiceB(const ServiceTime& time,
                                                           AttributionEventLog& log)
    : time_(time), log_(log) {}

void SimulatedAttributionServiceB::Init(const std::string& devKey, const std::string& /*appId*/) {
    // A repeated Init replaces the key and counts again.
    devKey_ = devKey;
    ++initCount_;
}

void SimulatedAttributionServiceB::SendEvent(const std::string& eventName,
                                             const std::map<std::string, std::string>& values) {
    log_.Append(AttributionEvent{time_.now(), "B", eventName, values});
}

}  // namespace depot
