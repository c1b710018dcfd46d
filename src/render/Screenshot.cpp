/*
 * Reads the framebuffer back from OpenGL, turns it upright, encodes it as a PNG in memory and only
 * then touches the disk. Save needs a current OpenGL context and logs either outcome; WriteFile
 * knows nothing of pictures and hands its error text back to Save. An encoding failure therefore
 * leaves an existing file as it was.
 */
#include "render/Screenshot.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "platform/Log.h"
#include "render/Gl.h"

namespace depot {

bool Screenshot::Save(const std::filesystem::path& file, glm::ivec2 size) {
    constexpr int kChannels = 4;
    const auto rowBytes = static_cast<std::size_t>(size.x) * kChannels;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(size.y));
    // Rows must be packed without padding to match rowBytes: at an alignment of 8, a row of 3
    // pixels (12 bytes) would take 16 and overrun the buffer. The setting stays in the context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up, a PNG's top down; the window has no use for alpha.
    std::vector<std::uint8_t> flipped(pixels.size());
    // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int row = 0; row < size.y; ++row) {
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  flipped.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - row) * rowBytes));
    }
    for (std::size_t alpha = 3; alpha < flipped.size(); alpha += kChannels) {
        flipped[alpha] = 255;
    }
    std::vector<std::uint8_t> png;
    // The encoder may deliver its output in several pieces, so each is added at the end. The
    // lambda captures nothing, since it must convert to a C function pointer; the vector comes
    // through `context`.
    const auto append = [](void* context, void* data, int bytes) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), begin, begin + bytes);
    };
    if (stbi_write_png_to_func(append, &png, size.x, size.y, kChannels, flipped.data(),
                               static_cast<int>(rowBytes)) == 0) {
        Log::Error("Cannot write the screenshot {}: the picture cannot be encoded", file.string());
        return false;
    }
    if (const std::optional<std::string> problem = WriteFile(file, png)) {
        Log::Error("Cannot write the screenshot {}: {}", file.string(), *problem);
        return false;
    }
    Log::Info("Screenshot saved to {}", file.string());
    return true;
}

std::optional<std::string> Screenshot::WriteFile(const std::filesystem::path& file,
                                                 const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return std::strerror(errno);
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    // A full device may take the bytes into its buffer and refuse them only at the flush.
    const bool flushed = written == bytes.size() && std::fflush(out) == 0;
    // Kept before fclose, which may overwrite errno. The file is closed even after a failed write,
    // so the handle does not leak.
    const int flushError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!flushed) {
        return std::strerror(flushError);
    }
    if (!closed) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

}  // namespace depot
