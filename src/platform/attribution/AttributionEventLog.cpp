/*
 * Appends each event to an optional file as a JSON line, then keeps it in a bounded record.
 */
#include "platform/attribution/AttributionEventLog.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace depot {

void AttributionEventLog::SetFile(std::filesystem::path file) {
    file_ = std::move(file);
    // A new file gets its own first error report.
    writeErrorLogged_ = false;
}

void AttributionEventLog::Append(AttributionEvent event) {
    if (!file_.empty()) {
        const nlohmann::json line = {{"time", event.time},
                                     {"service", event.service},
                                     {"event", event.name},
                                     {"values", event.values}};
        // Append mode keeps the lines that are already there.
        std::ofstream out(file_, std::ios::app);
        out << line.dump() << '\n';
        if (!out && !writeErrorLogged_) {
            writeErrorLogged_ = true;
            Log::Error("Attribution events cannot be written to {}", file_.string());
        }
    }
    // Moved last, because the line is built from its fields.
    events_.Add(std::move(event));
}

}  // namespace depot
