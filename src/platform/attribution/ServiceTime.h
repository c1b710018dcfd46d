// ServiceTime: the game time that the simulated services share, as the simulated attribution
// services read it to stamp their events. The ad simulation keeps this time; the attribution
// services see only this, so attribution does not depend on the ad services.
// Depends on: nothing.
#pragma once

namespace depot {

class ServiceTime {
  public:
    // Seconds of game time since the services were made.
    virtual double now() const = 0;

  protected:
    ~ServiceTime() = default;
};

}  // namespace depot
