/*
 * Checks several helpers. Fixed-size text fields are written with bounded copies and read back.
 * The numbered string table and result codes are formatted as status texts. The RecordingSink test
 * double keeps messages in order and answers scripted questions. Line splitting and line-end
 * counting are checked over every line-end style.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/format.h"
#include "common/line_ends.h"
#include "common/message_sink.h"
#include "common/result_codes.h"
#include "common/strings.h"
#include "common/text_field.h"
#include "recording_sink.h"

namespace tobrine::common {
namespace {

TEST(TextField, BoundedCopyLeavesRoomForTheNulAndPads) {
    std::array<std::uint8_t, 5> field;
    field.fill(0xEE);
    // Five bytes hold four characters and the NUL, so "ABCDEFG" is cut to "ABCD".
    putTextField(field, "ABCDEFG");
    EXPECT_EQ(field, (std::array<std::uint8_t, 5>{'A', 'B', 'C', 'D', 0}));
    // A shorter text zero-fills the rest, overwriting the C and D left from before.
    putTextField(field, "AB");
    EXPECT_EQ(field, (std::array<std::uint8_t, 5>{'A', 'B', 0, 0, 0}));
    EXPECT_EQ(getTextField(field), "AB");
    const std::array<std::uint8_t, 3> unterminated{'x', 'y', 'z'};
    // With no NUL in the field, the text runs to the end of the array.
    EXPECT_EQ(getTextField(unterminated), "xyz");
}

TEST(NumberedStrings, HoldTheQuotedTextsUnderTheirNumbers) {
    EXPECT_EQ(text(StringId::Ready), "Ready");
    EXPECT_EQ(static_cast<int>(StringId::Ready), 149);
    EXPECT_EQ(text(StringId::FailedToConnect), "Failed to establish connection (Error=0x%08X)");
    EXPECT_EQ(text(StringId::VerifyingProject), "Verifing project %d");
    EXPECT_EQ(text(StringId::ParallelPort3), "COM3");
    // A number with no text gives an empty string.
    EXPECT_EQ(text(static_cast<StringId>(100)), "");
}

TEST(ResultCodes, FormatAsStatusTexts) {
    EXPECT_EQ(result::errorText(result::kEraseSectorTimeout), "Error=0x10010016");
    // The table text is a printf-style format, with %08X giving the eight hex digits.
    EXPECT_EQ(format(text(StringId::UpdateCommandFailed).data(), result::kWorkerCompareFailed),
              "Failed to execute Update command (Error=0x10010023)");
    EXPECT_TRUE(result::succeeded(0x10000000));
}

TEST(RecordingSink, KeepsMessagesInOrderAndScriptsAnswers) {
    tobrine::testing::RecordingSink sink;
    // One scripted answer: the first ask gets true and any later one gets false.
    sink.answers = {true};
    sink.error("first", "Internal Error");
    EXPECT_TRUE(sink.ask("Continue?"));
    EXPECT_FALSE(sink.ask("Again?"));  // no scripted answer left: No
    sink.warning("last");
    // Asks are recorded too: error, two questions and a warning.
    ASSERT_EQ(sink.messages.size(), 4u);
    EXPECT_EQ(sink.messages[0], (Message{MessageKind::Error, "first", "Internal Error"}));
    EXPECT_EQ(sink.messages[1].kind, MessageKind::Question);
    EXPECT_EQ(sink.texts().back(), "last");
}

// Collects every line the splitter gives until next returns false.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    LineSplitter splitter(text);
    for (std::string_view line; splitter.next(line);) lines.emplace_back(line);
    return lines;
}

TEST(LineEnds, EachStyleEndsOneLine) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
        std::uint64_t ends;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}, 2},
        {"a\r\nb\r\n", {"a", "b"}, 2},
        {"a\rb\r", {"a", "b"}, 2},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}, 3},
        // LF CR is two line ends with an empty line between them, CR CR LF likewise.
        {"a\n\rb", {"a", "", "b"}, 2},
        {"a\r\r\nb", {"a", "", "b"}, 2},
        {"\r\n", {""}, 1},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text;
        EXPECT_EQ(countLineEnds(c.text), c.ends) << c.text;
    }
}

}  // namespace
}  // namespace tobrine::common
