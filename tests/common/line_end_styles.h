#pragma once

#include <array>
#include <string>
#include <string_view>

// The line-end styles text files come with, for tests that feed one text in each of them.
namespace tobrine::lineends {

struct LineEndStyle {
    const char* name;
    // The line ends used in turn, line after line.
    std::array<std::string_view, 3> ends;
};

inline constexpr LineEndStyle kLineEndStyles[] = {
    {"LF", {"\n", "\n", "\n"}},
    {"CR LF", {"\r\n", "\r\n", "\r\n"}},
    {"CR", {"\r", "\r", "\r"}},
    // A lone CR is never followed by an LF here: the pair would be one CR LF line end.
    {"mixed", {"\n", "\r", "\r\n"}},
};

// `text`, whose lines all end in LF, with the style's line ends instead.
inline std::string withLineEnds(std::string_view text, const LineEndStyle& style) {
    std::string out;
    std::size_t line = 0;
    for (char c : text) {
        if (c == '\n')
            out += style.ends[line++ % style.ends.size()];
        else
            out += c;
    }
    return out;
}

}  // namespace tobrine::lineends
