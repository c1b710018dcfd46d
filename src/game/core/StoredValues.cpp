/*
 * Reads two kinds of saved number and logs an error for each one out of range. A bad port falls
 * back to 0, a bad price to the full price.
 */
#include "game/core/StoredValues.h"

#include "game/core/SaveKeys.h"
#include "platform/Log.h"

namespace depot {

namespace {
constexpr int kNoPortOpen = 0;
}

int ReadUnlockedPort(const Store& store, int defaultValue) {
    const int stored = store.GetInt(keys::kUnlockedPort, defaultValue);
    // The default passes the same test, so a negative default also gives 0.
    if (stored < kNoPortOpen) {
        Log::Error("The stored {} {} is below {}; it reads as {}", keys::kUnlockedPort, stored,
                   kNoPortOpen, kNoPortOpen);
        return kNoPortOpen;
    }
    return stored;
}

int ReadRemainingPrice(const Store& store, const std::string& key, int fullPrice,
                       std::string_view zonePath) {
    const int stored = store.GetInt(key, fullPrice);
    // Both ends count as valid: with a full price of 100, 0 and 100 pass, while -1 and 101 give
    // 100.
    if (stored < 0 || stored > fullPrice) {
        Log::Error(
            "The pay zone '{}' read the remaining price {} under '{}', outside 0 to {}; it "
            "takes the full price",
            zonePath, stored, key, fullPrice);
        return fullPrice;
    }
    return stored;
}

}  // namespace depot
