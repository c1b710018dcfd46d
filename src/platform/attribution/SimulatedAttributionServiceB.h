// SimulatedAttributionServiceB: attribution service B of this machine, which has no real one.
// Each event is stamped with the game time and kept in its event log (attribution-b.jsonl in
// the save folder). The dev key stays in memory; it is never written.
// Depends on: AttributionServiceB, AttributionEventLog, ServiceTime (game time).
#pragma once

#include <map>
#include <string>

#include "platform/attribution/AttributionEventLog.h"
#include "platform/attribution/AttributionServiceB.h"
#include "platform/attribution/ServiceTime.h"

namespace depot {

class SimulatedAttributionServiceB : public AttributionServiceB {
  public:
    SimulatedAttributionServiceB(const ServiceTime& time, AttributionEventLog& log);

    void Init(const std::string& devKey, const std::string& appId) override;
    void Start() override { ++startCount_; }
    void SendEvent(const std::string& eventName,
                   const std::map<std::string, std::string>& values) override;

    int initCount() const { return initCount_; }
    int startCount() const { return startCount_; }
    bool hasDevKey() const { return !devKey_.empty(); }

  private:
    const ServiceTime& time_;
    AttributionEventLog& log_;
    std::string devKey_;  // secret: never logged
    int initCount_ = 0;
    int startCount_ = 0;
};

}  // namespace depot
