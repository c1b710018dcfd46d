// EnableMediationMRec: ties an MREC to a popup's visibility. Shown, the popup asks the ads
// manager for an MREC (the alternate unit, or the main unit when it must be won by a draw and
// the draw wins); hidden, it hides the MRECs and brings the banner back.
// Depends on: MyAdsManager, the engine's random generator.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class EnableMediationMRec : public ComponentOf<EnableMediationMRec> {
  public:
    static constexpr std::string_view kTypeName = "EnableMediationMRec";
    static constexpr int kDrawRange = 100;    // draws 0..99
    static constexpr int kMainUnitDraw = 75;  // this draw or more gives the main unit

    bool ShowWithMainAdUnit = false;
    bool isNeedRandom = false;

    void describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    static bool DrawGivesMainUnit(int draw) { return draw >= kMainUnitDraw; }

  private:
    bool missingManagerLogged_ = false;
};

}  // namespace depot
