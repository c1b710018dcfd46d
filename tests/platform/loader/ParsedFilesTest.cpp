// A file read again is parsed again only when its text changed: the same text gives the document
// parsed before, a new text its own document, and a file that became unreadable or malformed its
// error, never the document of an earlier text.
#include "platform/loader/ParsedFiles.h"

#include <gtest/gtest.h>

#include "platform/loader/ScratchFolder.h"

namespace depot::testing {
namespace {

class ParsedFilesTest : public ::testing::Test {
  protected:
    ParsedFiles::Document Read() {
        Result<ParsedFiles::Document> read = files_.Read(folder_.Path() / "a.json", "a.json");
        if (!read) {
            error_ = read.error().ToText();
            return nullptr;
        }
        return *read;
    }

    ScratchFolder folder_;
    ParsedFiles files_;
    std::string error_;
};

TEST_F(ParsedFilesTest, theSameTextIsParsedOnce) {
    folder_.Write("a.json", R"({"name": "A"})");
    const ParsedFiles::Document first = Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(Read(), first);
    EXPECT_EQ((*first)["name"], "A");
}

TEST_F(ParsedFilesTest, aChangedFileReadsAsItIsNow) {
    const struct {
        const char* what;
        std::string text;  // empty: the file is removed
        const char* name;  // the document's "name", or null when the read fails
    } steps[] = {
        {"first text", R"({"name": "A"})", "A"},
        {"same length, new text", R"({"name": "B"})", "B"},
        {"malformed", R"({"name": )", nullptr},
        {"mended", R"({"name": "C"})", "C"},
        {"removed", "", nullptr},
        {"back with the first text", R"({"name": "A"})", "A"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.text.empty()) {
            std::filesystem::remove(folder_.Path() / "a.json");
        } else {
            folder_.Write("a.json", step.text);
        }
        error_.clear();
        const ParsedFiles::Document document = Read();
        if (!step.name) {
            EXPECT_FALSE(document);
            EXPECT_NE(error_.find("a.json"), std::string::npos) << error_;
            continue;
        }
        ASSERT_TRUE(document) << error_;
        EXPECT_EQ((*document)["name"], step.name);
    }
}

}  // namespace
}  // namespace depot::testing
