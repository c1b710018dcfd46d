// Fuzz target: the ad build settings file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ads/AdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    depot::ParseAdSettings(text, "settings.json");
    return 0;
}
