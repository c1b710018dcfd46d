#include "render/Screenshot.h"

#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "platform/Log.h"
#include "render/Gl.h"

namespace depot {

bool Screenshot::Save(const std::filesystem::path& file, glm::ivec2 size) {
    constexpr int kChannels = 4;
    const auto rowBytes = static_cast<std::size_t>(size.x) * kChannels;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up, a PNG's top down; the window has no use for alpha.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int row = 0; row < size.y; ++row) {
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  flipped.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - row) * rowBytes));
    }
    for (std::size_t alpha = 3; alpha < flipped.size(); alpha += kChannels) {
        flipped[alpha] = 255;
    }
    if (stbi_write_png(file.string().c_str(), size.x, size.y, kChannels, flipped.data(),
                       static_cast<int>(rowBytes)) == 0) {
        Log::Error("Cannot write the screenshot {}", file.string());
        return false;
    }
    Log::Info("Screenshot saved to {}", file.string());
    return true;
}

}  // namespace depot
