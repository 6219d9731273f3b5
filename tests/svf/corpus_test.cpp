/*
 * Runs the SVF translator over every .svf file of the shared corpus directory. It checks that each
 * file translates with no Error message, ends in two zero bytes, and gives the same bytes on a
 * second run and when two threads translate the whole list at once. Three files also have their
 * byte code checked at known places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "../common/shared_folder.h"
#include "recording_sink.h"
#include "svf_test_support.h"

namespace tobrine::svf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    // Only direct entries with the .svf extension are taken, with no recursion into subfolders.
    for (const auto& entry : fs::directory_iterator(fs::path(TOBRINE_CORPUS_DIR) / "svf"))
        if (entry.path().extension() == ".svf") files.push_back(entry.path());
    // Sorting makes the order of translations and failures repeatable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SvfCorpus, EveryFileTranslatesWithoutErrorAndTheSameTwice) {
    TOBRINE_SKIP_WITHOUT(TOBRINE_CORPUS_DIR);
    const auto files = corpusFiles();
    // Guards against an empty or wrong folder letting the loop pass with nothing checked.
    ASSERT_GE(files.size(), 10u);
    for (const auto& file : files) {
        tobrine::testing::RecordingSink sink;
        const Translation first = translateSvfFile(file, sink);
        EXPECT_TRUE(first.ok) << file;
        for (const auto& m : sink.messages)
            EXPECT_NE(m.kind, common::MessageKind::Error) << file << ": " << m.text;
        ASSERT_GE(first.bytes.size(), 2u) << file;
        // Every output must end with two zero bytes, the same pair a failed translation is left
        // with.
        EXPECT_EQ(first.bytes[first.bytes.size() - 2], 0);
        EXPECT_EQ(first.bytes.back(), 0);

        // The second run uses a different sink, so equal bytes also show that the sink does not
        // change the output.
        common::SilentSink quiet;
        EXPECT_EQ(translateSvfFile(file, quiet).bytes, first.bytes) << file;
    }
}

TEST(SvfCorpus, HeaderOnlyFileBytes) {
    TOBRINE_SKIP_WITHOUT(TOBRINE_CORPUS_DIR);
    common::SilentSink quiet;
    const Translation t = translateSvfFile(
        fs::path(TOBRINE_CORPUS_DIR) / "svf" / "impact_header_only_truncated.svf", quiet);
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(test::hex(t.bytes),
              "0C 0C 02 02 02 08 01 01 08 0A 0A 88 0A 0A 08 "
              "03 03 00 0F 42 40 02 03 03 00 0F 42 40 02 00 00");
}

TEST(SvfCorpus, OpeningRecordsOfAVendorFile) {
    TOBRINE_SKIP_WITHOUT(TOBRINE_CORPUS_DIR);
    common::SilentSink quiet;
    const Translation t = translateSvfFile(
        fs::path(TOBRINE_CORPUS_DIR) / "svf" / "diamond_machxo2_640_erase.svf", quiet);
    ASSERT_TRUE(t.ok);
    // STATE RESET; HDR/HIR/TDR/TIR 0; ENDDR DRPAUSE; ENDIR IRPAUSE; STATE IDLE; SIR 8 TDI (E0);
    // SDR 32 TDI (00000000) TDO (012B9043) MASK (FFFFFFFF); SIR 8 TDI (1C);
    const std::string expected =
        "0A 0A 88 04 04 00 00 00 00 05 05 00 00 00 00 08 08 00 00 00 00 09 09 00 00 00 00 "
        "01 01 41 02 02 42 0A 0A 08 07 07 00 00 00 08 E0 00 FF "
        "06 06 00 00 00 20 00 00 00 00 01 01 2B 90 43 FF FF FF FF FF FF FF FF "
        "07 07 00 00 00 08 1C 00 FF";
    // Only the opening records are compared, so later records of the file can change without
    // failing this test.
    EXPECT_EQ(test::hex(t.bytes).substr(0, expected.size()), expected);
}

TEST(SvfCorpus, OneLongScanRecordIsWhole) {
    TOBRINE_SKIP_WITHOUT(TOBRINE_CORPUS_DIR);
    common::SilentSink quiet;
    const Translation t = translateSvfFile(
        fs::path(TOBRINE_CORPUS_DIR) / "svf" / "quartus231_ep4ce30_huge_sdr.svf", quiet);
    ASSERT_TRUE(t.ok);
    // 9534512 bits: 1191814 bytes of TDI, the TDO flag, 1191814 bytes of all-ones SMASK.
    const std::vector<std::uint8_t> head{0x06, 0x06, 0x00, 0x91, 0x7C, 0x30};
    const auto at = std::search(t.bytes.begin(), t.bytes.end(), head.begin(), head.end());
    ASSERT_NE(at, t.bytes.end());
    // Skips the six head bytes, so tdi is the index of the first TDI byte.
    const std::size_t tdi = static_cast<std::size_t>(at - t.bytes.begin()) + 6;
    const std::size_t n = 1191814;
    EXPECT_EQ(t.bytes[tdi + n], 0);  // no TDO
    EXPECT_TRUE(std::all_of(t.bytes.begin() + static_cast<std::ptrdiff_t>(tdi + n + 1),
                            t.bytes.begin() + static_cast<std::ptrdiff_t>(tdi + 2 * n + 1),
                            [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(SvfCorpus, ConcurrentTranslationsDoNotDisturbEachOther) {
    TOBRINE_SKIP_WITHOUT(TOBRINE_CORPUS_DIR);
    const auto files = corpusFiles();
    // Every expected entry is filled before the threads start, so operator[] in work finds an
    // existing key and never inserts while both threads read the map.
    std::map<fs::path, std::vector<std::uint8_t>> expected;
    for (const auto& file : files) {
        common::SilentSink quiet;
        expected[file] = translateSvfFile(file, quiet).bytes;
    }
    // Each thread has its own sink and its own mismatch vector, so only the translator itself is
    // shared between them.
    auto work = [&](bool reverse, std::vector<std::string>* mismatches) {
        auto order = files;
        if (reverse) std::reverse(order.begin(), order.end());
        for (const auto& file : order) {
            common::SilentSink quiet;
            if (translateSvfFile(file, quiet).bytes != expected[file])
                mismatches->push_back(file.string());
        }
    };
    std::vector<std::string> a, b;
    // One thread walks the files forward and the other in reverse, so the two mostly translate
    // different files at the same time.
    std::thread ta(work, false, &a), tb(work, true, &b);
    ta.join();
    tb.join();
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace tobrine::svf
