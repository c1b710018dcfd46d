// Screenshot: saves what the window's back buffer holds as a PNG.
// Depends on: render/Gl (glReadPixels), stb_image_write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace depot {

class Screenshot {
  public:
    // Reads `size` pixels from the bottom left of the current framebuffer; false when the file
    // cannot be written (logged).
    static bool Save(const std::filesystem::path& file, glm::ivec2 size);
    // Writes the bytes, checking every write and the close: nothing, or why they could not be
    // written ("No space left on device").
    static std::optional<std::string> WriteFile(const std::filesystem::path& file,
                                                const std::vector<std::uint8_t>& bytes);
};

}  // namespace depot
