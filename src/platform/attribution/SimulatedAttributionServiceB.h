// SimulatedAttributionServiceB: attribution service B of this machine, which has no real one.
// Each event is stamped with the game time and kept in its event log (attribution-b.jsonl in
// the save folder). The dev key stays in memory; it is never written.
// Depends on: AttributionServiceB, AttributionEventLog, AdSimulation (game time).
#pragma once

#include <map>
#include <string>

#include "platform/ads/AdSimulation.h"
#include "platform/attribution/AttributionEventLog.h"
#include "platform/attribution/AttributionServiceB.h"

namespace depot {

class SimulatedAttributionServiceB : public AttributionServiceB {
  public:
    SimulatedAttributionServiceB(const AdSimulation& time, AttributionEventLog& log);

    void Init(const std::string& devKey, const std::string& appId) override;
    void Start() override { ++startCount_; }
    void SendEvent(const std::string& eventName,
                   const std::map<std::string, std::string>& values) override;

    int initCount() const { return initCount_; }
    int startCount() const { return startCount_; }
    bool hasDevKey() const { return !devKey_.empty(); }

  private:
    const AdSimulation& time_;
    AttributionEventLog& log_;
    std::string devKey_;  // secret: never logged
    int initCount_ = 0;
    int startCount_ = 0;
};

}  // namespace depot
