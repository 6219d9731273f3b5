/*
 * Tests the SVF translator on hostile input: numbers beyond their fields, a limit on output size,
 * million- and hundred-million-character runs produced on the fly by RunReader, random binary
 * data, and NUL bytes. The run tests call countPass and then fillPass, each on a fresh reader,
 * sizing fillPass's buffer from the count. Both results are compared with the case's expected flag
 * and size. Peak resident memory is measured around the largest runs.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "recording_sink.h"
#include "svf/translation_pass.h"
#include "svf_test_support.h"

namespace tobrine::svf {
namespace {

using test::translateText;

// Prefix, then `count` copies of one character, then suffix, made up while read: a huge input
// without holding it in memory.
class RunReader final : public InputReader {
  public:
    RunReader(std::string prefix, char fill, std::uint64_t count, std::string suffix)
        : prefix_(std::move(prefix)), fill_(fill), count_(count), suffix_(std::move(suffix)) {}

    // Fills up to max bytes per call. position_ counts through prefix, run and suffix in turn, and
    // it returns 0 only after everything has been read.
    std::size_t read(char* buffer, std::size_t max) override {
        std::size_t done = 0;
        while (done < max) {
            if (position_ < prefix_.size()) {
                buffer[done++] = prefix_[position_++];
            } else if (position_ < prefix_.size() + count_) {
                // The minimum is taken in 64 bits before narrowing, and it never exceeds max -
                // done, so a count larger than size_t causes no trouble.
                const std::size_t n = static_cast<std::size_t>(
                    std::min<std::uint64_t>(max - done, prefix_.size() + count_ - position_));
                std::memset(buffer + done, fill_, n);
                done += n;
                position_ += n;
            } else if (position_ < prefix_.size() + count_ + suffix_.size()) {
                // The suffix index is the position less the prefix and run lengths.
                buffer[done++] = suffix_[position_++ - prefix_.size() - count_];
            } else {
                break;
            }
        }
        return done;
    }

  private:
    std::string prefix_;
    char fill_;
    std::uint64_t count_;
    std::string suffix_;
    std::uint64_t position_ = 0;
};

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak so far, in kilobytes on Linux, and it never falls, so a difference
    // measures growth of the peak.
    return usage.ru_maxrss;
}

TEST(SvfHostileInput, OutOfRangeNumbersAreRefusedClearly) {
    const std::pair<const char*, const char*> cases[] = {
        {"SDR 4294967296 TDI (0);",
         "Error svf: SDR length 4294967296 is out of range.\nError occured for SVF command SDR.\n"},
        {"SDR 1E30 TDI (0);",
         "Error svf: SDR length 1000000000000000019884624838656 is out of range.\n"
         "Error occured for SVF command SDR.\n"},
        {"SIR 1E400 TDI (0);",
         "Error svf: SIR length inf is out of range.\nError occured for SVF command SIR.\n"},
        {"FREQUENCY 1E10 HZ;",
         "Error svf: frequency 10000000000 HZ is out of range.\n"
         "Error occured for SVF command FREQUENCY.\n"},
        {"RUNTEST 4294967296 TCK;",
         "Error svf: RUNTEST clock count 4294967296 is out of range.\n"
         "Error occured for SVF command RUNTEST.\n"},
        // A legal length whose record no device could hold is refused before any allocation.
        {"SDR 4294967295 TDI (0);",
         "Error svf: the byte code would exceed 16777216 bytes.\n"
         "Error occured for SVF command SDR.\n"},
    };
    for (const auto& [text, message] : cases) {
        const auto r = translateText(text);
        EXPECT_FALSE(r.ok) << text;
        // Lengths are printed in full decimal. 1E30 prints as the exact value of the nearest
        // double and 1E400 as inf.
        EXPECT_EQ(r.out, message);
        EXPECT_EQ(r.bytes, "00 00");
    }
    // Right at the limit: the record fits without TDO, and its value is kept whole.
    TranslateOptions tight;
    // 17 bytes is exactly the SDR 32 record with TDI only: a 6-byte head, 4 TDI bytes, the 0 TDO
    // flag, 4 SMASK bytes, and the closing 00 00. Adding TDO goes past the limit.
    tight.maxOutputBytes = 17;
    EXPECT_EQ(translateText("SDR 32 TDI (12345678);", tight).bytes,
              "06 06 00 00 00 20 12 34 56 78 00 FF FF FF FF 00 00");
    EXPECT_FALSE(translateText("SDR 32 TDI (12345678) TDO (0);", tight).ok);

    // The largest field values are fine where the limit allows them.
    TranslateOptions roomy;
    roomy.maxOutputBytes = 64u << 20;
    common::SilentSink quiet;
    const Translation t = translateSvfBytes(
        test::asBytes("RUNTEST 4294967295 TCK; SDR 200000000 TDI (1);"), quiet, roomy);
    EXPECT_TRUE(t.ok);
    // 200000000 bits make 25,000,000 bytes each of TDI and SMASK. With the TDO flag, the 6-byte
    // head, the 17 bytes before it and the closing pair, the total is 50,000,026, under the 64 MiB
    // allowed.
    EXPECT_EQ(t.bytes.size(), 17 + 6 + 25'000'000 + 1 + 25'000'000 + 2u);
}

struct RunCase {
    const char* what;
    std::string prefix;
    char fill;
    std::string suffix;
    bool ok;
    // The expected byte-code size in bytes.
    std::uint64_t size;
};

// Counting and filling runs agree, and nothing kept grows with the run.
void expectRun(const RunCase& c, std::uint64_t length) {
    NullDiagnostics quiet;
    RunReader counting(c.prefix, c.fill, length, c.suffix);
    const PassResult counted = countPass(counting, quiet);
    EXPECT_EQ(counted.ok, c.ok) << c.what;
    EXPECT_EQ(counted.size, c.size) << c.what;

    // The buffer is exactly the counted size, so fillPass has to need no more than countPass
    // reported.
    std::vector<std::uint8_t> buffer(counted.size);
    RunReader filling(c.prefix, c.fill, length, c.suffix);
    const PassResult filled = fillPass(filling, buffer, quiet);
    EXPECT_EQ(filled.ok, c.ok) << c.what;
    EXPECT_EQ(filled.size, c.size) << c.what;
}

TEST(SvfHostileInput, LongRunsOfEveryKindOfText) {
    // Accepted runs give 11 bytes, a 9-byte SIR 8 record plus 00 00. Refused runs give only the 2
    // closing zeros.
    const RunCase cases[] = {
        {"leading zeros of a value", "SIR 8 TDI (", '0', "A5);", true, 11},
        {"a value too long for its field", "SIR 8 TDI (", '7', ");", false, 2},
        {"a length with a million digits", "SDR ", '9', " TDI (0);", false, 2},
        {"a fraction with a million digits", "SIR 8.", '1', " TDI (0);", true, 11},
        {"an identifier", "SDR 8 TDI (1) ", 'Q', ";", false, 2},
        {"white space", "SIR 8 TDI (1)", ' ', ";", true, 11},
        {"a comment", "SIR 8 TDI (1);!", 'x', "", true, 11},
        {"a group that is no value", "SIR 8 TDI (", 'A', "G);", false, 2},
        {"an unterminated group", "SIR 8 TDI (", 'A', "", false, 2},
        {"a vector", "PIO (", 'H', ");", false, 2},
    };
    for (const auto& c : cases) expectRun(c, 1'000'000);
}

TEST(SvfHostileInput, HundredMegabyteRunsOfDigitsStayInBoundedMemory) {
    const long before = peakRssKb();
    expectRun({"a length", "SDR ", '1', " TDI (0);", false, 2}, 100'000'000);
    expectRun({"a value", "SIR 8 TDI (", '0', "5A);", true, 11}, 100'000'000);
    // Far less than one run's size is ever held.
    EXPECT_LT(peakRssKb() - before, 16 * 1024);
}

TEST(SvfHostileInput, BinaryGarbageGivesBoundedMessagesAndNoCrash) {
    std::mt19937 random(12345);
    // The fixed seed makes the garbage the same on every run.
    std::string garbage(1 << 20, '\0');
    for (auto& c : garbage) c = static_cast<char>(random());
    tobrine::testing::RecordingSink sink;
    const Translation t = translateSvfBytes(test::asBytes(garbage), sink);
    EXPECT_FALSE(t.ok);
    // The sink holds at most kIllegalTokenLimit messages plus three others, and the
    // kMoreIllegalTokens text appears exactly once.
    EXPECT_LE(sink.messages.size(), SinkDiagnostics::kIllegalTokenLimit + 3);
    const auto texts = sink.texts();
    EXPECT_EQ(
        std::count(texts.begin(), texts.end(), std::string(SinkDiagnostics::kMoreIllegalTokens)),
        1);
}

TEST(SvfHostileInput, NulBytesInsideStatements) {
    // The length 17 is given because the literal holds NUL bytes. Each NUL is reported in err as
    // an illegal token, while the statement still translates.
    const auto r = translateText(std::string("SIR 8\0 TDI (A5);\0", 17));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "07 07 00 00 00 08 A5 00 FF 00 00");
    EXPECT_EQ(r.err,
              "Error: \"\\x00\" is not a legal SVF language token\n"
              "Error: \"\\x00\" is not a legal SVF language token\n");
}

}  // namespace
}  // namespace tobrine::svf
