// SimulatedAttributionServiceA: attribution service A of this machine, which has no real one.
// Each event is stamped with the game time and kept in its event log (attribution-a.jsonl in
// the save folder). Keys stay in memory; they are never written.
// Depends on: AttributionServiceA, AttributionEventLog, ServiceTime (game time).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/attribution/AttributionEventLog.h"
#include "platform/attribution/AttributionServiceA.h"
#include "platform/attribution/ServiceTime.h"

namespace depot {

class SimulatedAttributionServiceA : public AttributionServiceA {
  public:
    SimulatedAttributionServiceA(const ServiceTime& time, AttributionEventLog& log);

    Instance& SharedInstance(const std::string& apiKey) override;

    // Over every instance.
    int connectCount() const { return connectCount_; }
    const std::vector<std::string>& lastOptIn() const { return lastOptIn_; }
    // Events sent before their instance connected.
    int eventsBeforeConnect() const { return eventsBeforeConnect_; }

  private:
    class SimulatedInstance : public Instance {
      public:
        explicit SimulatedInstance(SimulatedAttributionServiceA& service) : service_(service) {}
        void OptIn(const std::vector<std::string>& deviceParameters) override;
        void Connect() override;
        void SendEvent(const std::string& eventName) override;

      private:
        SimulatedAttributionServiceA& service_;
        bool connected_ = false;
    };

    const ServiceTime& time_;
    AttributionEventLog& log_;
    std::map<std::string, std::unique_ptr<SimulatedInstance>, std::less<>> instances_;
    int connectCount_ = 0;
    int eventsBeforeConnect_ = 0;
    std::vector<std::string> lastOptIn_;
};

}  // namespace depot
