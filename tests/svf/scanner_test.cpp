/*
 * Tests the SVF scanner through scanTokens. A helper turns each scan into one line of display
 * names and collects the error stream, and table-driven cases compare both with expected text.
 * Further tests check the value read for NUMBER tokens, check that tokens far longer than a
 * scanner chunk come out whole, and check the names tokenDisplayName gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "svf/token_dump.h"

namespace tobrine::svf {
namespace {

// Result of one scan: the token names in order and the text the diagnostics wrote to the error
// stream.
struct Scanned {
    std::string names;  // display names joined by spaces, end token left out
    std::string err;
};

// Scans with diagnostics writing to local string streams. Only the error stream is kept, so
// anything printed to the other stream is dropped.
Scanned scan(std::string_view text) {
    std::ostringstream out, err;
    StreamDiagnostics diagnostics(out, err);
    Scanned result;
    for (const auto& t : scanTokens(text, diagnostics)) {
        // Code 0 is the end token (its display name is TOKEN_SVF_EOF), so the loop stops there and
        // it never appears in names.
        if (t.token == 0) break;
        if (!result.names.empty()) result.names += ' ';
        result.names += t.name;
        // Tokens with code 260 get their digits in parentheses, which gives expected texts such as
        // HEXA_NUM(a5). A blank value leaves the parentheses empty.
        if (t.token == 260) result.names += "(" + t.digits + ")";
    }
    result.err = err.str();
    return result;
}

// One table row: a label printed on failure, the input, the expected joined names and the expected
// error text, which is empty when nothing is reported.
struct TokenCase {
    const char* what;
    std::string text;
    const char* names;
    const char* err;
};

TEST(SvfScanner, TokensAndIllegalCharacters) {
    const TokenCase cases[] = {
        {"keywords in any case", "sdr 8 tdi (a5); SDR 8 TDI (A5);",
         "TOKEN_SDR NUMBER TOKEN_TDI HEXA_NUM(a5) ';' TOKEN_SDR NUMBER TOKEN_TDI HEXA_NUM(A5) ';'",
         ""},
        {"keyword only as a whole word", "SDRX sdr_1 EndDr Z9 z",
         "IDENTIFIER IDENTIFIER "
         "TOKEN_ENDDR IDENTIFIER TOKEN_Z",
         ""},
        {"white space inside a value is dropped", "(0a 5b\r\n\t)", "HEXA_NUM(0a5b)", ""},
        {"a blank value", "( )", "HEXA_NUM()", ""},
        {"empty parentheses are two characters", "()", "'(' ')'", ""},
        {"not a value: read again as tokens", "(A5 X)", "'(' IDENTIFIER TOKEN_X ')'", ""},
        {"not a value, number joined across the group end", "(12.5)", "'(' NUMBER ')'", ""},
        {"unterminated group", "(AB 12", "'(' IDENTIFIER NUMBER", ""},
        {"comments", "! SDR 8\nSDR // TIR ;\n;", "TOKEN_SDR ';'", ""},
        {"comment at the end without a line feed", "SDR !x", "TOKEN_SDR", ""},
        {"longest number, then identifier", "12.34e-05 1E3y", "NUMBER NUMBER IDENTIFIER", ""},
        {"no trailing dot", "5.", "NUMBER", "Error: \".\" is not a legal SVF language token\n"},
        {"exponent needs digits", "1e+", "NUMBER IDENTIFIER",
         "Error: \"+\" is not a legal SVF language token\n"},
        {"illegal characters are skipped", std::string("-#,/_\v\f") + '\0' + "\x9B;", "';'",
         "Error: \"-\" is not a legal SVF language token\n"
         "Error: \"#\" is not a legal SVF language token\n"
         "Error: \",\" is not a legal SVF language token\n"
         "Error: \"/\" is not a legal SVF language token\n"
         "Error: \"_\" is not a legal SVF language token\n"
         "Error: \"\\x0B\" is not a legal SVF language token\n"
         "Error: \"\\x0C\" is not a legal SVF language token\n"
         "Error: \"\\x00\" is not a legal SVF language token\n"
         "Error: \"\\x9B\" is not a legal SVF language token\n"},
        {"vector mode after PIO, up to ;", "PIO (HLUDXZ hl); (H L)",
         "TOKEN_PIO VECTOR_STRING ';' '(' TOKEN_H TOKEN_L ')'", ""},
        {"a hexadecimal value in vector mode", "PIO (0D1);", "TOKEN_PIO HEXA_NUM(0D1) ';'", ""},
        {"neither value nor vector", "PIO (AH)", "TOKEN_PIO '(' IDENTIFIER ')'", ""},
    };
    for (const auto& c : cases) {
        const Scanned s = scan(c.text);
        EXPECT_EQ(s.names, c.names) << c.what;
        EXPECT_EQ(s.err, c.err) << c.what;
    }
}

TEST(SvfScanner, NumberValues) {
    // The cases cover rounding, thousands of leading zeros, digits beyond double precision, long
    // exponents, overflow to HUGE_VAL and underflow to 0. For example, 5000 zeros followed by 42
    // still read as 42.
    const std::pair<std::string, double> cases[] = {
        {"12.34e-05", 12.34e-05},
        {"1E6", 1e6},
        {"4.5E6", 4.5e6},
        {"1.00e+006", 1e6},
        {"0.000000000000000000000000000000000000000000000000000000025", 2.5e-56},
        {"1" + std::string(300, '0'), 1e300},
        {std::string(5000, '0') + "42", 42},
        {"3." + std::string(2000, '3'), 10.0 / 3},
        {"1e" + std::string(1000, '0') + "3", 1000},
        {"1" + std::string(400, '0'), HUGE_VAL},
        {"1" + std::string(400, '0') + ".5", HUGE_VAL},
        {"0." + std::string(400, '0') + "1", 0},
        {"1e-99999999999999", 0},
        // Just above the tie between 1 and the next double: only the last digit breaks it.
        {"1.00000000000000011102230246251565404236316680908203125" + std::string(800, '0') + "1",
         1 + 0x1p-52},
        {"100000000000000011102230246251565404236316680908203125" + std::string(800, '0') +
             "1e-854",
         1 + 0x1p-52},
    };
    for (const auto& [text, value] : cases) {
        NullDiagnostics quiet;
        const auto tokens = scanTokens(text, quiet);
        // Each text must scan to exactly two tokens, the number and the end token. ASSERT_EQ ends
        // the whole test on a wrong count, before tokens[0] is read.
        ASSERT_EQ(tokens.size(), 2u) << text.substr(0, 40);
        EXPECT_EQ(tokens[0].name, "NUMBER");
        // Only the first 40 characters are printed on failure, since several texts are thousands
        // of characters long.
        EXPECT_DOUBLE_EQ(tokens[0].number, value) << text.substr(0, 40);
    }
}

TEST(SvfScanner, LongTokensSpanChunksAndStayWhole) {
    // Each input is longer than one scanner chunk, yet the expected names show a single token, for
    // example all 10000 digits inside one HEXA_NUM.
    const std::string digits(10000, '7');
    EXPECT_EQ(scan("TDI (" + digits + ")").names, "TOKEN_TDI HEXA_NUM(" + digits + ")");
    EXPECT_EQ(scan(std::string(3000, 'D') + " X").names, "IDENTIFIER TOKEN_X");
    EXPECT_EQ(scan(std::string(3000, ' ') + ";").names, "';'");
    EXPECT_EQ(scan("!" + std::string(3000, 'x') + "\n;").names, "';'");
    // A group longer than the backing-up window that is no value after all.
    EXPECT_EQ(scan("(" + std::string(6000, 'A') + " G)").names, "'(' IDENTIFIER IDENTIFIER ')'");
    // An unterminated group of 6000 digits falls back to tokens: the parenthesis, then one NUMBER
    // for the whole run.
    EXPECT_EQ(scan("(" + std::string(6000, '1')).names, "'(' NUMBER");
    // Its first token survives however much white space comes first.
    EXPECT_EQ(scan("(" + std::string(6000, ' ') + "AB IN)").names, "'(' IDENTIFIER TOKEN_IN ')'");
}

TEST(SvfScanner, DisplayNames) {
    EXPECT_EQ(tokenDisplayName(0), "TOKEN_SVF_EOF");
    EXPECT_EQ(tokenDisplayName(258), "IDENTIFIER");
    EXPECT_EQ(tokenDisplayName(261), "VECTOR_STRING");
    EXPECT_EQ(tokenDisplayName(262), "TOKEN_EMPTY");
    EXPECT_EQ(tokenDisplayName(314), "TOKEN_DRCAPTURE");
    // Single-character tokens use their own character code and display quoted.
    EXPECT_EQ(tokenDisplayName(';'), "';'");
}

}  // namespace
}  // namespace tobrine::svf
