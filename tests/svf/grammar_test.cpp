/*
 * Feeds short SVF texts to translateText and checks its ok flag, its out and err texts, and the
 * hex of its byte code. The cases cover syntax errors that name the token met and the tokens
 * expected, the skipping of everything after an error, a list of statements that must be accepted,
 * the refusal of PIO and PIOMAP, and texts that hold no statement.
 */
#include <gtest/gtest.h>

#include "svf_test_support.h"

namespace tobrine::svf {
namespace {

using test::translateText;

struct SyntaxCase {
    const char* text;
    const char* message;  // the printed statement-failure text
};

TEST(SvfGrammar, SyntaxErrorsNameTheTokensMetAndExpected) {
    const SyntaxCase cases[] = {
        {"ENDIR IDLE TDI (00);",
         "Error occured for SVF command syntax error, unexpected TOKEN_TDI, expecting ';'.\n"},
        // The end state must be stable; 16 states could follow, too many to list.
        {"STATE DRSHIFT;", "Error occured for SVF command syntax error, unexpected ';'.\n"},
        {"SDR 8 TDI 5;",
         "Error occured for SVF command syntax error, unexpected NUMBER, expecting HEXA_NUM.\n"},
        {"SDR 8 TDI (A5",
         "Error occured for SVF command syntax error, unexpected '(', expecting HEXA_NUM.\n"},
        {"TRST",
         "Error occured for SVF command syntax error, unexpected TOKEN_SVF_EOF, expecting "
         "TOKEN_ON or TOKEN_OFF or TOKEN_Z or TOKEN_ABSENT.\n"},
        {"PIOMAP (AB G);",
         "Error occured for SVF command syntax error, unexpected IDENTIFIER, expecting TOKEN_IN "
         "or TOKEN_OUT or TOKEN_INOUT.\n"},
        // Tokens that appear in no rule.
        {"EMPTY;", "Error occured for SVF command syntax error, unexpected TOKEN_EMPTY.\n"},
        {"RUNTEST 10 TCK ENDSTATE H;",
         "Error occured for SVF command syntax error, unexpected TOKEN_H, expecting TOKEN_RESET "
         "or TOKEN_IDLE or TOKEN_IRPAUSE or TOKEN_DRPAUSE.\n"},
    };
    // Every syntax error leaves exactly "00 00", with no record from the failing statement.
    for (const auto& c : cases) {
        const auto r = translateText(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.out, c.message) << c.text;
        EXPECT_EQ(r.bytes, "00 00") << c.text;
    }
}

TEST(SvfGrammar, AnErrorSkipsTheRestOfTheFileAndKeepsWhatCameBefore) {
    // TRST OFF and ENDIR IDLE keep their records before the closing 00 00. FOO stops the
    // translation, so ENDDR and PIO add nothing.
    const auto r = translateText("TRST OFF;\nENDIR IDLE;\nFOO;\nENDDR IDLE;\nPIO (HL);\n- +");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.bytes, "0C 0C 02 02 02 08 00 00");
    EXPECT_EQ(r.out, "Error occured for SVF command syntax error, unexpected IDENTIFIER.\n");
    // The scanner still reads to the end, so illegal characters after the error are reported.
    EXPECT_EQ(r.err,
              "Error: \"-\" is not a legal SVF language token\n"
              "Error: \"+\" is not a legal SVF language token\n");
}

TEST(SvfGrammar, AcceptsTheWholeLanguage) {
    const char* statements[] = {
        "ENDIR IRPAUSE;",
        "ENDDR DRPAUSE;",
        "FREQUENCY;",
        "FREQUENCY 1E6 HZ;",
        "HDR 0;",
        "HIR 8 TDI (FF) SMASK (FF);",
        "SDR 16 TDO (1234) MASK (FFFF) TDI (0000) SMASK (FFFF);",
        "SIR 8 TDI (FF) TDI (00);",
        "TDR 0;",
        "TIR 0;",
        "RUNTEST 100 TCK;",
        "RUNTEST IDLE 100 TCK ENDSTATE IDLE;",
        "RUNTEST 1E-3 SEC;",
        "RUNTEST 10 TCK 1E-3 SEC MAXIMUM 1 SEC;",
        "RUNTEST DRPAUSE 1E-3 SEC MAXIMUM 1 SEC ENDSTATE RESET;",
        "STATE RESET;",
        "STATE IREXIT2 IRUPDATE DRSELECT DRCAPTURE DREXIT1 DRPAUSE;",
        "TRST ON;",
        "TRST ABSENT;",
    };
    // Each statement gets its own translation, so no state carries from one to the next. On
    // failure the out text is printed with the statement.
    for (const char* s : statements) {
        const auto r = translateText(s);
        EXPECT_TRUE(r.ok) << s << "\n" << r.out;
    }
}

TEST(SvfGrammar, PioAndPiomapParseButAreRefused) {
    // The PIOMAP refusal ends the translation, so only the record of TRST Z comes before 00 00,
    // and TRST ON is never translated.
    auto r = translateText("TRST Z;\nPIOMAP (IN A OUT B INOUT C);\nTRST ON;");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "PIOMAP not implemented\nError occured for SVF command PIOMAP.\n");
    EXPECT_EQ(r.bytes, "0C 0C 03 00 00");

    // PIO is refused the same way, with its own message.
    r = translateText("PIO (HLZX);");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "PIO not implemented\nError occured for SVF command PIO.\n");
}

// A text without a statement gives the player nothing to run: it fails, with no byte code.
TEST(SvfGrammar, TextsWithoutAStatementFail) {
    // Covers an empty text, one with only comments and line ends, 4096 NUL bytes, and one made
    // only of illegal characters. Unlike a syntax error, each of these gives no bytes at all, not
    // even 00 00.
    for (const std::string& text : {std::string(""), std::string("! nothing\n// here\n\r\n"),
                                    std::string(4096, '\0'), std::string("@@@@###")}) {
        // The size identifies the case, since some texts are not printable.
        SCOPED_TRACE(text.size());
        const auto r = translateText(text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.bytes, "");
        EXPECT_EQ(r.out, "SVF file (memory) holds no SVF statement\n");
    }
}

}  // namespace
}  // namespace tobrine::svf
