// UnlockMoneyController: the money bill that flies off the courier while he pays into a zone.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scenephysics/RigidBody.h"

namespace depot {

class UnlockMoneyController : public ComponentOf<UnlockMoneyController> {
  public:
    static constexpr std::string_view kTypeName = "UnlockMoneyController";
    static constexpr double kLifeSeconds = 2.0;

    Ref<RigidBody> rb;

    void describe(Fields& f) override { f.scene("rb", rb); }

    void Awake() override;
    void Start() override;
};

}  // namespace depot
