// JSON pointers name the place of a problem: a key's "~" reads "~0" and its "/" reads "~1",
// wherever they stand in it, and an element is named by its index.
#include "platform/loader/Result.h"

#include <gtest/gtest.h>

namespace depot {
namespace {

TEST(PointerToTest, escapesTheKeysOfMembersAndNumbersElements) {
    const struct {
        const char* parent;
        const char* key;
        const char* pointer;
    } cases[] = {
        {"", "objects", "/objects"},
        {"/objects/3", "components", "/objects/3/components"},
        {"/overrides", "Table/Label", "/overrides/Table~1Label"},
        {"/overrides", "a~b", "/overrides/a~0b"},
        {"", "~/x/~", "/~0~1x~1~0"},
        {"/a", "", "/a/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PointerTo(c.parent, c.key), c.pointer);
    }
    EXPECT_EQ(PointerTo("/objects", std::size_t{0}), "/objects/0");
    EXPECT_EQ(PointerTo("", std::size_t{12}), "/12");
}

}  // namespace
}  // namespace depot
