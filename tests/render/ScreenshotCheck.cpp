// ScreenshotCheck: checks a screenshot of the windowed program. It must have the window's size,
// must not be one flat colour, and the given HUD area must show something (a text drawn there
// differs from its background). Usage:
//   depot_screenshot_check FILE WIDTH HEIGHT AREA_X AREA_Y AREA_WIDTH AREA_HEIGHT
// with the area in the 1080 x 1920 reference resolution (origin bottom left).
// Depends on: stb_image, render/HudLayout.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <stb_image.h>

#include "render/HudLayout.h"

namespace {

constexpr int kChannels = 3;
constexpr int kDifferent = 60;               // channel difference that counts as another colour
constexpr double kMinDifferentShare = 0.01;  // of the area's pixels

struct ImageFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "screenshot check failed: %s\n", why.c_str());
    return 1;
}

bool Differs(const unsigned char* a, const unsigned char* b) {
    for (int c = 0; c < kChannels; ++c) {
        if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > kDifferent) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        return Fail("usage: FILE WIDTH HEIGHT AREA_X AREA_Y AREA_WIDTH AREA_HEIGHT");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, ImageFree> pixels(
        stbi_load(argv[1], &width, &height, &channels, kChannels));
    if (!pixels) {
        return Fail(std::string("cannot read ") + argv[1]);
    }
    if (width != std::atoi(argv[2]) || height != std::atoi(argv[3])) {
        return Fail("the picture is " + std::to_string(width) + " x " + std::to_string(height));
    }
    const unsigned char* data = pixels.get();
    auto at = [data, width](int x, int y) { return data + (y * width + x) * kChannels; };

    bool flat = true;
    for (int i = 1; i < width * height && flat; ++i) {
        flat = std::equal(data, data + kChannels, data + i * kChannels);
    }
    if (flat) {
        return Fail("the picture is a single colour");
    }

    const depot::HudLayout layout({static_cast<float>(width), static_cast<float>(height)});
    const depot::HudRect area = layout.ToWindow(depot::HudRect{
        {std::stof(argv[4]), std::stof(argv[5])}, {std::stof(argv[6]), std::stof(argv[7])}});
    const int x0 = std::clamp(static_cast<int>(area.min.x), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(area.min.y), 0, height - 1);
    const int x1 = std::clamp(static_cast<int>(area.max().x), x0 + 1, width);
    const int y1 = std::clamp(static_cast<int>(area.max().y), y0 + 1, height);
    // The area's background is taken at its corner; count what stands out from it.
    const unsigned char* background = at(x0, y0);
    long different = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            different += Differs(at(x, y), background) ? 1 : 0;
        }
    }
    const double share = static_cast<double>(different) / ((x1 - x0) * (y1 - y0));
    if (share < kMinDifferentShare) {
        return Fail("the HUD area shows nothing (" + std::to_string(share * 100) + "% differs)");
    }
    std::printf("screenshot %d x %d ok; %.1f%% of the HUD area stands out\n", width, height,
                share * 100);
    return 0;
}
