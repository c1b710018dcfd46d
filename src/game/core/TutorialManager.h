// TutorialManager: shows the tutorial pointer until the first port or "Machine 1" opens.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class TutorialManager : public ComponentOf<TutorialManager> {
  public:
    static constexpr std::string_view kTypeName = "TutorialManager";

    ObjectRef tutorialObject;

    void describe(Fields& f) override { f.scene("tutorialObject", tutorialObject); }

    void Start() override;
};

}  // namespace depot
