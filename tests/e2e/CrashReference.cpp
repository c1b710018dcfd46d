// depot_crash_reference: the ledgers of an uninterrupted autopilot run, for scripts/crash-test.
// It plays the run that the crash test kills (a fresh save, the autopilot, the same start time
// and seed) and prints, once each, the wallet and every remaining price as they stand at the end
// of every frame: "1Price=0;Egg MachinePrice=40;currentMoney=75", keys in byte order. A save
// left by a killed run must hold one of these lines; a payment step written half would not.
// Usage: depot_crash_reference SAVE_DIR SECONDS "YYYY-MM-DD HH:MM:SS"
#include <charconv>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Autopilot.h"
#include "app/HeadlessRunner.h"
#include "app/Startup.h"
#include "game/core/SaveKeys.h"
#include "platform/loader/ComponentTypes.h"

namespace {

std::string Ledger(const depot::Store& store) {
    std::string line;
    for (const depot::Store::Entry& entry : store.Entries()) {
        if (entry.key != depot::keys::kCurrentMoney && !entry.key.ends_with("Price")) {
            continue;
        }
        const int* number = std::get_if<int>(&entry.value);
        line += (line.empty() ? "" : ";") + entry.key + "=" +
                (number ? std::to_string(*number) : std::get<std::string>(entry.value));
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: depot_crash_reference SAVE_DIR SECONDS \"YYYY-MM-DD HH:MM:SS\"\n";
        return 2;
    }
    depot::Options options;
    options.headless = true;
    options.autoplay = true;
    options.saveDir = argv[1];
    const std::string_view seconds = argv[2];
    std::from_chars(seconds.data(), seconds.data() + seconds.size(), options.seconds);
    options.now = depot::LocalDateTime::Parse(argv[3]);
    if (!options.now || options.seconds <= 0) {
        std::cerr << "depot_crash_reference: bad seconds or time\n";
        return 2;
    }
    depot::ComponentTypes types;
    depot::RegisterProgramTypes(types);
    std::unique_ptr<depot::Engine> engine = depot::StartEngine(options, types, std::cerr);
    if (!engine) {
        return 2;
    }
    std::ostringstream printout;
    depot::Autopilot autopilot(printout, options.frameTime, options.seed);
    std::set<std::string> seen{""};  // before the first write-back: no key yet
    std::cout << '\n';
    const long long frames = depot::HeadlessFrameCount(options.seconds, options.frameTime);
    for (long long frame = 0; frame < frames; ++frame) {
        if (!autopilot.BeforeFrame(*engine) || !engine->RunFrame(options.frameTime)) {
            return 2;
        }
        if (std::string line = Ledger(engine->store()); seen.insert(line).second) {
            std::cout << line << '\n';
        }
    }
    engine->Quit();
    return 0;
}
