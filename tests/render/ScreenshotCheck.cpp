// ScreenshotCheck: checks a screenshot of the windowed program. It must have the window's size,
// must not be one flat colour, and the given HUD area must show something (a text drawn there
// differs from its background). Given a world area and a number too, that area must hold more
// distinct colours than the number (colours counted coarsely and only where they cover a
// little of the area, so that the blended edges of shapes do not count). Usage:
//   depot_screenshot_check FILE WIDTH HEIGHT AREA_X AREA_Y AREA_WIDTH AREA_HEIGHT
//                          [WORLD_X WORLD_Y WORLD_WIDTH WORLD_HEIGHT MIN_COLOURS]
// with the areas in the 1080 x 1920 reference resolution (origin bottom left).
// Depends on: stb_image, render/HudLayout.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <stb_image.h>

#include "render/HudLayout.h"

namespace {

constexpr int kChannels = 3;
constexpr int kDifferent = 60;               // channel difference that counts as another colour
constexpr double kMinDifferentShare = 0.01;  // of the area's pixels
constexpr int kColourStep = 32;              // channel values that count as one colour
constexpr double kMinColourShare = 0.003;    // of the world area's pixels, to count as a colour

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

struct PixelBox {
    int x0, y0, x1, y1;
};

// A reference-resolution area of argv[first..first+3] as a pixel box within the picture.
PixelBox BoxOf(char** argv, int first, int width, int height) {
    const depot::HudLayout layout({static_cast<float>(width), static_cast<float>(height)});
    const depot::HudRect area =
        layout.ToWindow(depot::HudRect{{std::stof(argv[first]), std::stof(argv[first + 1])},
                                       {std::stof(argv[first + 2]), std::stof(argv[first + 3])}});
    const int x0 = std::clamp(static_cast<int>(area.min.x), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(area.min.y), 0, height - 1);
    return {x0, y0, std::clamp(static_cast<int>(area.max().x), x0 + 1, width),
            std::clamp(static_cast<int>(area.max().y), y0 + 1, height)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8 && argc != 13) {
        return Fail(
            "usage: FILE WIDTH HEIGHT AREA_X AREA_Y AREA_WIDTH AREA_HEIGHT "
            "[WORLD_X WORLD_Y WORLD_WIDTH WORLD_HEIGHT MIN_COLOURS]");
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

    const auto [x0, y0, x1, y1] = BoxOf(argv, 4, width, height);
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
    if (argc == 13) {
        const PixelBox world = BoxOf(argv, 8, width, height);
        std::map<int, long> pixelsOf;
        for (int y = world.y0; y < world.y1; ++y) {
            for (int x = world.x0; x < world.x1; ++x) {
                const unsigned char* pixel = at(x, y);
                ++pixelsOf[(pixel[0] / kColourStep) * 64 + (pixel[1] / kColourStep) * 8 +
                           pixel[2] / kColourStep];
            }
        }
        const double area = static_cast<double>(world.x1 - world.x0) * (world.y1 - world.y0);
        const long colours = std::count_if(pixelsOf.begin(), pixelsOf.end(), [area](auto entry) {
            return static_cast<double>(entry.second) >= kMinColourShare * area;
        });
        if (colours <= std::atoi(argv[12])) {
            return Fail("the world area shows only " + std::to_string(colours) + " colours");
        }
        std::printf("the world area shows %ld colours\n", colours);
    }
    return 0;
}
