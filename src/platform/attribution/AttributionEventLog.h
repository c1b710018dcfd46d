// AttributionEventLog: the events a simulated attribution service has received, kept in memory
// and appended to a file as one JSON line each: {"time", "service", "event", "values"}.
// Depends on: nlohmann/json, Log, BoundedRecord.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "platform/BoundedRecord.h"

namespace depot {

struct AttributionEvent {
    double time = 0;      // game seconds
    std::string service;  // "A" or "B"
    std::string name;
    std::map<std::string, std::string> values;
};

class AttributionEventLog {
  public:
    // An empty path keeps the events in memory only.
    void SetFile(std::filesystem::path file);
    void Append(AttributionEvent event);
    // The latest kKeptEvents events in memory (the file holds them all).
    static constexpr std::size_t kKeptEvents = 4096;
    const std::deque<AttributionEvent>& events() const { return events_.kept(); }

  private:
    std::filesystem::path file_;
    bool writeErrorLogged_ = false;
    BoundedRecord<AttributionEvent, kKeptEvents> events_;
};

}  // namespace depot
