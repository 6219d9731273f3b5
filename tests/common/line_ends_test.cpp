/*
 * Checks LineSplitter and countLineEnds over LF, CR LF, lone CR and mixed text. A final line with
 * no line end is still a line but adds no end, and a trailing line end adds no empty line.
 */
#include "common/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tobrine::common {
namespace {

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
