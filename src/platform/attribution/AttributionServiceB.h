// AttributionServiceB: install attribution service B as the game uses it: initialise with a dev
// key and an app id, start, and send named events with a map of string values.
// Depends on the standard library only.
#pragma once

#include <map>
#include <string>

namespace depot {

class AttributionServiceB {
  public:
    virtual ~AttributionServiceB() = default;
    virtual void Init(const std::string& devKey, const std::string& appId) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& eventName,
                           const std::map<std::string, std::string>& values) = 0;
};

}  // namespace depot
