// StoredValues: reads of saved values that a hand-edited or stale store can hold out of range,
// each brought back into range with a log line, so that no stored number can lock the depot or
// make a zone open cheaper.
// Depends on: Store, SaveKeys, Log.
#pragma once

#include <string>
#include <string_view>

#include "platform/store/Store.h"

namespace depot {

// "UnlockedPort": the highest port opened so far; a number below 0 reads as 0 (no port open).
int ReadUnlockedPort(const Store& store, int defaultValue);

// A pay zone's remaining price under `key`: the full price when missing, and also when the
// stored remainder lies outside 0 to the full price.
int ReadRemainingPrice(const Store& store, const std::string& key, int fullPrice,
                       std::string_view zonePath);

}  // namespace depot
