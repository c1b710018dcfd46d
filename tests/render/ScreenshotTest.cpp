// Writing a screenshot: every write and the close are checked, and a failure says why, so a
// full device or a folder in the way never passes for a saved picture.
#include "render/Screenshot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace depot {
namespace {

namespace fs = std::filesystem;

TEST(Screenshot, saysWhyItsFileCannotBeWritten) {
    const std::vector<std::uint8_t> bytes(100'000, 7);
    const struct {
        fs::path file;
        std::string why;
    } cases[] = {
        {"/dev/full", "No space left on device"},
        {fs::temp_directory_path(), "Is a directory"},
        {"/nonexistent/folder/shot.png", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Screenshot::WriteFile(c.file, bytes), c.why);
    }
}

TEST(Screenshot, writesEveryByte) {
    const fs::path file = fs::temp_directory_path() / "depot-screenshot-test.png";
    const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 255};
    EXPECT_EQ(Screenshot::WriteFile(file, bytes), std::nullopt);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> read{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    EXPECT_EQ(read, bytes);
    fs::remove(file);
}

}  // namespace
}  // namespace depot
