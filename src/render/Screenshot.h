// Screenshot: saves what the window's back buffer holds as a PNG.
// Depends on: render/Gl (glReadPixels), stb_image_write.
#pragma once

#include <filesystem>

#include <glm/vec2.hpp>

namespace depot {

class Screenshot {
  public:
    // Reads `size` pixels from the bottom left of the current framebuffer; false when the file
    // cannot be written (logged).
    static bool Save(const std::filesystem::path& file, glm::ivec2 size);
};

}  // namespace depot
