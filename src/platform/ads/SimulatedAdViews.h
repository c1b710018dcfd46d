// SimulatedAdViews: banners or MRECs of the simulated mediation SDK. Creating a view starts its
// load (after a delay, filling or failing as the simulation decides); a failed load is tried
// again by the SDK itself after a back-off that doubles up to a limit, as a real SDK does, so
// one no-fill does not remove the view for good. The view is on screen while it has loaded and
// a show is asked for. The state is what the windowed overlay draws.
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
    double reloadWait = 0;  // seconds before the last reload; 0 after a fill
    int creation = 0;       // which Create the view is from; a load of an older one is dropped

    bool onScreen() const { return loaded && showRequested; }
};

class SimulatedAdViews : public MediationAdViews {
  public:
    // The wait before the first reload of a view; it doubles with each failure in a row.
    static constexpr double kFirstReloadSeconds = 2.0;
    static constexpr double kLongestReloadSeconds = 64.0;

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
    void Load(const std::string& adUnitId, int creation);

    AdSimulation& simulation_;
    std::string serviceName_;
    std::map<std::string, AdViewState, std::less<>> views_;
    int creations_ = 0;
};

}  // namespace depot
