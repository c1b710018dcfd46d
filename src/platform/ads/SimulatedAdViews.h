// SimulatedAdViews: banners or MRECs of the simulated mediation SDK. Creating a view starts its
// one load (after a delay, filling or failing as the simulation decides); the view is on screen
// while it has loaded and a show is asked for. The state is what the windowed overlay draws.
// Depends on: MediationSdk, AdSimulation.
#pragma once

#include <map>
#include <string>

#include "platform/ads/AdSimulation.h"
#include "platform/ads/MediationSdk.h"

namespace depot {

struct AdViewState {
    AdViewPosition position = AdViewPosition::bottomCenter;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool loaded = false;
    bool showRequested = false;

    bool onScreen() const { return loaded && showRequested; }
};

class SimulatedAdViews : public MediationAdViews {
  public:
    // `serviceName` names the requests it records: "mediation.banner", "mediation.mrec".
    SimulatedAdViews(AdSimulation& simulation, std::string serviceName);

    void Create(const std::string& adUnitId, AdViewPosition position) override;
    void SetBackgroundColor(const std::string& adUnitId, glm::vec4 color) override;
    void Show(const std::string& adUnitId) override;
    void Hide(const std::string& adUnitId) override;

    // Null for a unit that was never created.
    const AdViewState* Find(const std::string& adUnitId) const;
    bool IsOnScreen(const std::string& adUnitId) const;
    const std::map<std::string, AdViewState, std::less<>>& views() const { return views_; }

  private:
    AdSimulation& simulation_;
    std::string serviceName_;
    std::map<std::string, AdViewState, std::less<>> views_;
};

}  // namespace depot
