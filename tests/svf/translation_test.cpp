#include <gtest/gtest.h>

#include <string>

#include "../common/line_end_styles.h"
#include "recording_sink.h"
#include "svf_test_support.h"

namespace tobrine::svf {
namespace {

using test::translateText;

struct BytesCase {
    const char* text;
    const char* bytes;  // records and the two closing zeros
};

void expectBytes(const BytesCase& c) {
    const auto r = translateText(c.text);
    EXPECT_TRUE(r.ok) << c.text << "\n" << r.out;
    EXPECT_EQ(r.bytes, c.bytes) << c.text;
}

TEST(SvfTranslation, SimpleRecords) {
    const BytesCase cases[] = {
        {"ENDIR IRPAUSE; ENDDR RESET;", "02 02 42 01 01 88 00 00"},
        {"TRST ON; TRST OFF; TRST Z; TRST ABSENT;", "0C 0C 01 0C 0C 02 0C 0C 03 0C 0C 04 00 00"},
        {"STATE RESET;", "0A 0A 88 00 00"},
        {"STATE IREXIT2 IRUPDATE DRSELECT DRCAPTURE DREXIT1 DRPAUSE;",
         "0A 0A 26 0A 0A 0A 0A 0A 01 0A 0A 15 0A 0A 61 0A 0A 41 00 00"},
        {"STATE DRSHIFT DREXIT2 DRUPDATE IRSELECT IRCAPTURE IRSHIFT IREXIT1 IDLE;",
         "0A 0A 05 0A 0A 25 0A 0A 09 0A 0A 02 0A 0A 16 0A 0A 06 0A 0A 62 0A 0A 08 00 00"},
    };
    for (const auto& c : cases) expectBytes(c);
}

TEST(SvfTranslation, FrequencyAndSpeedClass) {
    const BytesCase cases[] = {
        {"FREQUENCY 1E6 HZ;", "03 03 00 0F 42 40 02 00 00"},
        {"FREQUENCY;", "03 03 00 00 00 00 03 00 00"},
        {"FREQUENCY 4500001 HZ;", "03 03 00 44 AA 21 00 00 00"},
        {"FREQUENCY 4.5E6 HZ;", "03 03 00 44 AA 20 01 00 00"},
        {"FREQUENCY 1500001 HZ;", "03 03 00 16 E3 61 01 00 00"},
        {"FREQUENCY 1500000.9 HZ;", "03 03 00 16 E3 60 02 00 00"},
        {"FREQUENCY 500001 HZ;", "03 03 00 07 A1 21 02 00 00"},
        {"FREQUENCY 500000 HZ;", "03 03 00 07 A1 20 03 00 00"},
        {"FREQUENCY 0 HZ;", "03 03 00 00 00 00 03 00 00"},
    };
    for (const auto& c : cases) expectBytes(c);
}

TEST(SvfTranslation, ScanRecords) {
    const BytesCase cases[] = {
        // No TDO; SMASK all ones because the length changed.
        {"SIR 8 TDI (A5);", "07 07 00 00 00 08 A5 00 FF 00 00"},
        {"SDR 12 TDI (ABC) TDO (123) MASK (FFF);",
         "06 06 00 00 00 0C 0A BC 01 01 23 0F FF 0F FF 00 00"},
        // The last of a repeated parameter counts.
        {"SIR 8 TDI(FF) TDI(00);", "07 07 00 00 00 08 00 00 FF 00 00"},
        // Short values are right-aligned, leading zeros of long ones dropped.
        {"SDR 24 TDI (5) SMASK (0000000000FF);", "06 06 00 00 00 18 00 00 05 00 00 00 FF 00 00"},
        // All ones are ceil(L / 4) F digits, so 10 bits give 0F FF.
        {"HIR 10 TDI (0) TDO (3FF);", "05 05 00 00 00 0A 00 00 01 03 FF 0F FF 0F FF 00 00"},
        {"HDR 0; TDR 0; TIR 0;", "04 04 00 00 00 00 08 08 00 00 00 00 09 09 00 00 00 00 00 00"},
        // A zero length writes no data, so no value can overflow its field.
        {"HDR 0 TDI (12) TDO (34) MASK (56) SMASK (78);", "04 04 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) expectBytes(c);
}

TEST(SvfTranslation, TdiMaskAndSmaskAreStickyPerCommandTdoIsNot) {
    const auto r = translateText(
        "SDR 12 TDI (ABC) TDO (123) MASK (FFF);\n"
        "SDR 12 TDO (456);\n"
        "SDR 12;\n"
        "SIR 4 TDI (1);\n"  // another command keeps its own set
        "SDR 12 SMASK (00F);\n");
    EXPECT_TRUE(r.ok) << r.out;
    EXPECT_EQ(r.bytes,
              "06 06 00 00 00 0C 0A BC 01 01 23 0F FF 0F FF "
              "06 06 00 00 00 0C 0A BC 01 04 56 0F FF 0F FF "
              "06 06 00 00 00 0C 0A BC 00 0F FF "
              "07 07 00 00 00 04 01 00 0F "
              "06 06 00 00 00 0C 0A BC 00 00 0F "
              "00 00");
}

TEST(SvfTranslation, LengthChangeNeedsTdiAndResetsMasks) {
    auto r =
        translateText("SDR 12 TDI (ABC) TDO (123) MASK (123);\nSDR 16 TDO (1234);\nSTATE RESET;");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out,
              "Error svf: first SDR command after length change must have a TDI value.\n"
              "Error occured for SVF command SDR.\n");
    EXPECT_EQ(r.bytes, "06 06 00 00 00 0C 0A BC 01 01 23 01 23 0F FF 00 00");

    // Given a TDI, the masks not given become all ones of the new length.
    r = translateText("SDR 12 TDI (ABC) MASK (123) SMASK (001);\nSDR 16 TDI (1234) TDO (0);");
    EXPECT_TRUE(r.ok) << r.out;
    EXPECT_EQ(r.bytes,
              "06 06 00 00 00 0C 0A BC 00 00 01 "
              "06 06 00 00 00 10 12 34 01 00 00 FF FF FF FF 00 00");

    // A length of 0 changes the length too: the next non-zero length needs its TDI again.
    r = translateText("SIR 8 TDI (01);\nSIR 0;\nSIR 8;");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.bytes, "07 07 00 00 00 08 01 00 FF 07 07 00 00 00 00 00 00");
}

TEST(SvfTranslation, RuntestStatesPersist) {
    const BytesCase cases[] = {
        {"RUNTEST 100 TCK;", "0B 0B 08 00 00 00 64 00 00 00 00 00 00 00 00 00 08 00 00"},
        {"RUNTEST DRPAUSE 10 TCK; RUNTEST 1000 TCK;",
         "0B 0B 41 00 00 00 0A 00 00 00 00 00 00 00 00 00 41 "
         "0B 0B 41 00 00 03 E8 00 00 00 00 00 00 00 00 00 41 00 00"},
        {"RUNTEST IDLE 5 TCK ENDSTATE RESET; RUNTEST 6 TCK; RUNTEST IRPAUSE 7 TCK;",
         "0B 0B 08 00 00 00 05 00 00 00 00 00 00 00 00 00 88 "
         "0B 0B 08 00 00 00 06 00 00 00 00 00 00 00 00 00 88 "
         "0B 0B 42 00 00 00 07 00 00 00 00 00 00 00 00 00 42 00 00"},
        // Time only: count 0; times are not emitted. 0 SCK is allowed.
        {"RUNTEST 1E-3 SEC; RUNTEST 0 SCK; RUNTEST 2.9 TCK;",
         "0B 0B 08 00 00 00 00 00 00 00 00 00 00 00 00 00 08 "
         "0B 0B 08 00 00 00 00 00 00 00 00 00 00 00 00 00 08 "
         "0B 0B 08 00 00 00 02 00 00 00 00 00 00 00 00 00 08 00 00"},
    };
    for (const auto& c : cases) expectBytes(c);
}

TEST(SvfTranslation, RuntestRefusals) {
    const std::pair<const char*, const char*> cases[] = {
        {"RUNTEST 10 SCK;", "Error svf: only TCK is supported for RUNTEST.\n"},
        {"RUNTEST 1 SEC MAXIMUM 0.5 SEC;",
         "Error svf: maximum time must be larger or equal to minimum time.\n"},
    };
    for (const auto& [text, message] : cases) {
        const auto r = translateText(text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.out, std::string(message) + "Error occured for SVF command RUNTEST.\n");
        EXPECT_EQ(r.bytes, "00 00");
    }
}

TEST(SvfTranslation, MaximumTimeWarningOncePerRun) {
    const auto r = translateText(
        "RUNTEST 1 SEC MAXIMUM 1 SEC; RUNTEST 1E-3 SEC MAXIMUM 2 SEC; RUNTEST 1 SEC MAXIMUM 0 "
        "SEC;");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out,
              "Warning svf: maximum time for RUNTEST not guaranteed.\n"
              " This message is only displayed once.\n");
}

TEST(SvfTranslation, StateKeepsTheFirst64PathStates) {
    std::string text = "STATE";
    for (int i = 0; i < 70; ++i) text += i % 2 ? " DRSELECT" : " DRCAPTURE";
    text += " IDLE;";
    const auto r = translateText(text);
    EXPECT_TRUE(r.ok);
    // Reported once per statement, however many states are too many.
    const std::string limit = "Error svf: maximum number of 64 path states reached.\n";
    EXPECT_EQ(r.out, limit);
    EXPECT_EQ(r.bytes.size(), (65 * 3 + 2) * 3 - 1);
    EXPECT_EQ(r.bytes.substr(0, 18), "0A 0A 15 0A 0A 01 ");
    EXPECT_EQ(r.bytes.substr(r.bytes.size() - 14), "0A 0A 08 00 00");

    // The list starts empty for every STATE.
    EXPECT_EQ(translateText(text + " STATE RESET;").bytes.substr((65 * 3) * 3), "0A 0A 88 00 00");

    std::string many = "STATE";
    for (int i = 0; i < 20000; ++i) many += i % 2 ? " DRSELECT" : " DRCAPTURE";
    EXPECT_EQ(translateText(many + " IDLE; " + many + " IDLE;").out, limit + limit);
}

TEST(SvfTranslation, OverlongValuesNeverSpillOutOfTheirField) {
    // Leading zero digits beyond the field are dropped.
    auto r = translateText("SIR 8 TDI (000000A5);");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "07 07 00 00 00 08 A5 00 FF 00 00");

    // A non-zero digit beyond the field refuses the statement.
    r = translateText("SIR 4 TDI (1);\nSIR 8 TDI (A5) SMASK (1FF);");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out,
              "Error svf: SMASK value of SIR has more hexadecimal digits than its 1 bytes hold.\n"
              "Error occured for SVF command SIR.\n");
    EXPECT_EQ(r.bytes, "07 07 00 00 00 04 01 00 0F 00 00");
}

TEST(SvfTranslation, DiagnosticsReachAMessageSinkOnce) {
    tobrine::testing::RecordingSink sink;
    const std::string text = "RUNTEST 1 SEC MAXIMUM 2 SEC;\n# SIR 8;";
    const Translation t = translateSvfBytes(test::asBytes(text), sink);
    EXPECT_FALSE(t.ok);
    ASSERT_EQ(sink.messages.size(), 5u);
    EXPECT_EQ(sink.messages[0].kind, common::MessageKind::Warning);
    EXPECT_EQ(sink.messages[0].text,
              "Warning svf: maximum time for RUNTEST not guaranteed.\n"
              " This message is only displayed once.");
    EXPECT_EQ(sink.messages[1].text, "Error: \"#\" is not a legal SVF language token");
    EXPECT_EQ(sink.messages[2].text,
              "Error svf: first SIR command after length change must have a TDI value.");
    EXPECT_EQ(sink.messages[3].text, "Error occured for SVF command SIR.");
    EXPECT_EQ(sink.messages[3].kind, common::MessageKind::Error);
    EXPECT_EQ(sink.messages[4].text, "Translation stopped at line 2 of the SVF file.");
}

TEST(SvfTranslation, TheSinkLearnsTheLineWhereTranslationStopped) {
    struct Case {
        std::string text;
        const char* note;
    };
    const Case cases[] = {
        {"TRST OFF;\nENDIR IDLE;\nFOO;\nSIR 8;", "line 3"},
        // Line feeds inside values and comments count.
        {"! header\nSIR 8 TDI (1\n2)\n  TDO (3\n\n4);\n\nSIR 16;", "line 8"},
        // A group that is no value: the failure is at its "(".
        {"SIR 8\nTDI (\n\nA G);", "line 2"},
        {"\n\nSIR 8 TDI (" + std::string(5000, '\n') + "AB G);", "line 3"},
        // Long runs of white space, with line ends where the scanner's pieces meet.
        {std::string(31, ' ') + "\n" + std::string(63, ' ') + "\nFOO;", "line 3"},
    };
    // LF, CR LF and a lone CR each end one line; a comment ends at any of them.
    for (const auto& c : cases)
        for (const auto& style : lineends::kLineEndStyles) {
            SCOPED_TRACE(style.name);
            const std::string text = lineends::withLineEnds(c.text, style);
            tobrine::testing::RecordingSink sink;
            const Translation t = translateSvfBytes(test::asBytes(text), sink);
            EXPECT_FALSE(t.ok);
            ASSERT_FALSE(sink.messages.empty());
            EXPECT_EQ(sink.messages.back().kind, common::MessageKind::Information);
            EXPECT_EQ(sink.messages.back().text,
                      std::string("Translation stopped at ") + c.note + " of the SVF file.")
                << c.text;
        }
    // The streams keep to the texts the translator always printed.
    const auto r = translateText("TRST OFF;\nFOO;");
    EXPECT_EQ(r.out, "Error occured for SVF command syntax error, unexpected IDENTIFIER.\n");
    EXPECT_EQ(r.err, "");
}

TEST(SvfTranslation, UnreadableFile) {
    tobrine::testing::RecordingSink sink;
    const Translation t = translateSvfFile("/nonexistent/x.svf", sink);
    EXPECT_FALSE(t.ok);
    EXPECT_TRUE(t.bytes.empty());
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to open file /nonexistent/x.svf"});

    // No regular file (a folder, a device that never ends, a FIFO that would block): refused
    // at the open, before anything is read.
    for (const std::string& path : {std::string(TOBRINE_TEST_DATA_DIR), std::string("/dev/zero")}) {
        tobrine::testing::RecordingSink other;
        const Translation d = translateSvfFile(path, other);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(other.texts(), std::vector<std::string>{"Failed to open file " + path});
    }
}

}  // namespace
}  // namespace tobrine::svf
