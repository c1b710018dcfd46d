// Fuzz target: a headless run's input script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>
#include "app/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static's initialiser runs once, so logging is silenced on the first input only.
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    // The input has no terminating zero, so its length must be passed.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    depot::ScriptParser::Parse(text, "fuzz.txt");
    return 0;
}
