// Real data files written by other tools convert without error.
#include <gtest/gtest.h>

#include <filesystem>

#include "../common/shared_folder.h"
#include "convert/converter.h"
#include "convert/microchip_normaliser.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

namespace fs = std::filesystem;
using targets::Family;

// Lists the regular files of one corpus folder. They are sorted because directory_iterator gives
// no fixed order, so failures appear in a stable sequence.
std::vector<fs::path> corpusFiles(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(TOBRINE_CORPUS_DIR) / folder))
        // Other tools' runs may leave temporary files beside the originals.
        if (entry.is_regular_file() && entry.path().string().find(".tmp") == std::string::npos)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Corpus : public ::testing::Test {
  protected:
    void SetUp() override { TOBRINE_SKIP_WITHOUT(TOBRINE_CORPUS_DIR); }
    // Converts a copy named with the extension the dispatcher expects.
    ConversionResult convert(const fs::path& source, const char* extension,
                             targets::TargetCodes target, common::MessageSink& sink,
                             int group = 0) {
        // The copy keeps the source's stem with the given extension. Overwriting lets repeated
        // stems reuse the same copy name.
        const fs::path copy = dir_ / (source.stem().string() + extension);
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        ConversionRequest request;
        request.dataFile = copy;
        request.target = target;
        request.deviceGroup = group;
        request.verbosity = kVerbosityKeepTemporaryFiles;  // leave nothing but the copy behind
        return convertDataFile(request, sink);
    }
    testing::TempDir dir_;
};

TEST_F(Corpus, IntelHexAndA43FilesGiveImages) {
    struct Folder {
        const char* name;
        const char* extension;
        targets::TargetCodes target;
    };
    // Each folder is paired with the extension that selects its reader and a target of the
    // matching family.
    const Folder folders[] = {{"a43", ".a43", {Family::Ti, targets::Device::SpyBiWire}},
                              {"c8051_hex", ".hex", {Family::SiliconLabs, targets::Device::C2}}};
    for (const auto& folder : folders) {
        for (const auto& file : corpusFiles(folder.name)) {
            SCOPED_TRACE(file.filename().string());
            tobrine::testing::RecordingSink sink;
            const auto result = convert(file, folder.extension, folder.target, sink);
            // Files with "tektronix" in their name are expected to fail with exactly this one
            // message.
            if (file.filename().string().find("tektronix") != std::string::npos) {
                EXPECT_EQ(result.status, result::kConvertNoData);
                EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to convert HEX file!"});
                continue;
            }
            // On failure, the sink's messages are printed for diagnosis.
            ASSERT_EQ(result.status, result::kSuccess) << ::testing::PrintToString(sink.texts());
            // blocksOf also checks that the image ends with exactly one end block.
            EXPECT_FALSE(testing::blocksOf(result.data).empty());
        }
    }
}

TEST_F(Corpus, SRecordFilesGiveImages) {
    for (const auto& file : corpusFiles("srec")) {
        SCOPED_TRACE(file.filename().string());
        tobrine::testing::RecordingSink sink;
        const auto result =
            convert(file, ".shex", {Family::FlashEeprom, targets::Device::Spi}, sink);
        ASSERT_EQ(result.status, result::kSuccess) << ::testing::PrintToString(sink.texts());
        EXPECT_FALSE(testing::blocksOf(result.data).empty());
    }
}

TEST_F(Corpus, MicrochipFilesNormalise) {
    for (const auto& file : corpusFiles("dspic_hex")) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        // dspic30 names get group 0 and pic24 names get group 2; all others get 1. The dspic30
        // test runs first.
        const int group = name.find("dspic30") != std::string::npos ? 0
                          : name.find("pic24") != std::string::npos ? 2
                                                                    : 1;
        tobrine::testing::RecordingSink sink;
        const auto result = convert(file, ".hex", {Family::Microchip, {}}, sink, group);
        ASSERT_EQ(result.status, result::kSuccess) << ::testing::PrintToString(sink.texts());
        // The Microchip path returns normalised hex text, not a block image.
        const std::string text(result.data.begin(), result.data.end());
        EXPECT_TRUE(text.ends_with(":00000001FF\n"));
        // ":00000001FF" is 11 characters plus the newline, 12 in all. Its first occurrence must be
        // the final line, so there is exactly one end-of-file record.
        EXPECT_EQ(text.find(":00000001FF"), text.size() - 12);
        // Each normalised file must contain this exact record line.
        EXPECT_NE(text.find(":020000330000CB\n"), std::string::npos);
    }
}

TEST_F(Corpus, ByteFormatsLoad) {
    struct Folder {
        const char* name;
        targets::TargetCodes target;
    };
    const Folder folders[] = {{"jbc", {Family::Altera, targets::Device::Jtag}},
                              {"xsvf", {Family::Xilinx, targets::Device::Jtag}},
                              {"rpd_rbf", {Family::FpgaConfig, targets::Device::Epcs128}}};
    for (const auto& folder : folders) {
        for (const auto& file : corpusFiles(folder.name)) {
            SCOPED_TRACE(file.filename().string());
            tobrine::testing::RecordingSink sink;
            ConversionRequest request;
            // The corpus file is used directly, because these folders already carry the extensions
            // the dispatcher expects.
            request.dataFile = file;
            request.target = folder.target;
            const auto result = convertDataFile(request, sink);
            ASSERT_EQ(result.status, result::kSuccess) << ::testing::PrintToString(sink.texts());
            const auto bytes = testing::readBytes(file);
            // JBC and XSVF are kept byte for byte.
            if (result.type == FileType::Jbc || result.type == FileType::Xsvf) {
                EXPECT_EQ(result.data, bytes);
            } else {
                const auto blocks = testing::blocksOf(result.data);
                ASSERT_EQ(blocks.size(), 1u);
                // RPD drops trailing 0xFF beyond 48, so its block is only a prefix of the file.
                // RBF must match the whole file in length.
                EXPECT_TRUE(
                    std::equal(blocks[0].data.begin(), blocks[0].data.end(), bytes.begin()));
                if (result.type == FileType::Rbf) {
                    EXPECT_EQ(blocks[0].data.size(), bytes.size());
                }
            }
        }
    }
}

}  // namespace
}  // namespace tobrine::convert
