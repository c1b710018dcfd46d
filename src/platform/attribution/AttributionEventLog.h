// AttributionEventLog: the events a simulated attribution service has received, kept in memory
// and appended to a file as one JSON line each: {"time", "service", "event", "values"}.
// Depends on: nlohmann/json, Log.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
    const std::vector<AttributionEvent>& events() const { return events_; }

  private:
    std::filesystem::path file_;
    bool writeErrorLogged_ = false;
    std::vector<AttributionEvent> events_;
};

}  // namespace depot
