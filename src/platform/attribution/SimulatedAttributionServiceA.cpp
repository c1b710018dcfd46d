/*
 * Keeps one instance per API key; the instances stamp events with the shared time and pass them to
 * one log, while the totals live in the service.
 */
#include "platform/attribution/SimulatedAttributionServiceA.h"

namespace depot {

SimulatedAttributionServiceA::SimulatedAttributionServiceA(const ServiceTime& time,
                                                           AttributionEventLog& log)
    : time_(time), log_(log) {}

AttributionServiceA::Instance& SimulatedAttributionServiceA::SharedInstance(
    const std::string& apiKey) {
    // A new key inserts a null pointer, filled below. Each instance stays on the heap, so returned
    // references hold while the service lives.
    std::unique_ptr<SimulatedInstance>& instance = instances_[apiKey];
    if (!instance) {
        instance = std::make_unique<SimulatedInstance>(*this);
    }
    return *instance;
}

void SimulatedAttributionServiceA::SimulatedInstance::OptIn(
    const std::vector<std::string>& deviceParameters) {
    service_.lastOptIn_ = deviceParameters;
}

void SimulatedAttributionServiceA::SimulatedInstance::Connect() {
    connected_ = true;
    ++service_.connectCount_;
}

void SimulatedAttributionServiceA::SimulatedInstance::SendEvent(const std::string& eventName) {
    // An early event is counted but still logged.
    if (!connected_) {
        ++service_.eventsBeforeConnect_;
    }
    service_.log_.Append(AttributionEvent{service_.time_.now(), "A", eventName, {}});
}

}  // namespace depot
