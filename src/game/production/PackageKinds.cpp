// PackageKinds: lookups in the table of package kinds.
#include "game/production/PackageKinds.h"

namespace depot {

// "New Egg Package" gives "Egg Ready Package", but looking up that result again gives nothing.
std::optional<std::string_view> ReadyTagFor(std::string_view newTag) {
    for (const PackageKind& kind : kMachinePackageKinds) {
        if (kind.newTag == newTag) {
            return kind.readyTag;
        }
    }
    return std::nullopt;
}

std::optional<int> MoneyForTag(std::string_view tag) {
    for (const PackageKind& kind : kMachinePackageKinds) {
        if (kind.readyTag == tag) {
            return kind.money;
        }
    }
    // The bonus kind is not in the table, so it is compared separately; its ready tag gives 10,
    // its new tag nothing.
    if (tag == kBonusPackageKind.readyTag) {
        return kBonusPackageKind.money;
    }
    return std::nullopt;
}

}  // namespace depot
