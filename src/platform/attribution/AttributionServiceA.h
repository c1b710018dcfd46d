// AttributionServiceA: install attribution service A as the game uses it: the shared instance
// for an API key, which opts in to named device parameters, connects and receives named events.
// Depends on the standard library only.
#pragma once

#include <string>
#include <vector>

namespace depot {

class AttributionServiceA {
  public:
    class Instance {
      public:
        virtual ~Instance() = default;
        virtual void OptIn(const std::vector<std::string>& deviceParameters) = 0;
        virtual void Connect() = 0;
        virtual void SendEvent(const std::string& eventName) = 0;
    };

    virtual ~AttributionServiceA() = default;
    // The same key gives the same instance.
    virtual Instance& SharedInstance(const std::string& apiKey) = 0;
};

}  // namespace depot
