// Every output of our own fixtures and of the shared corpus against its stored expectation.
// After an intended change of an output: scripts/regenerate-golden.sh.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "convert/converter.h"
#include "convert/microchip_normaliser.h"
#include "golden.h"
#include "sha256.h"
#include "svf/svf_translate.h"

namespace tobrine {
namespace {

namespace fs = std::filesystem;
using targets::Device;
using targets::Family;
using testing::expectGoldenDigest;
using testing::expectGoldenText;
using testing::GoldenTable;

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder per test: conversions run on copies, so the .tbin dumps land here.
class ScratchDir {
  public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("tobrine_golden_") + info->name() + "_" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// How an input becomes an output: an SVF file is translated into byte code; any other file
// goes through the converter for `target` under `extension`, the name the dispatcher expects.
struct Route {
    bool svf = false;
    std::string extension;
    targets::TargetCodes target;
    int deviceGroup = 0;
    bool exarNonVolatile = false;
};

Route svfRoute() {
    Route route;
    route.svf = true;
    return route;
}

Route convertRoute(std::string extension, targets::TargetCodes target, int deviceGroup = 0) {
    Route route;
    route.extension = std::move(extension);
    route.target = target;
    route.deviceGroup = deviceGroup;
    return route;
}

// The output of `source` along `route`: the byte code, or the converter's data buffer (empty
// when the conversion fails). A converted image's .tbin dump must equal the image, so the dump
// shares the image's expectation.
std::vector<std::uint8_t> outputOf(const fs::path& source, const Route& route,
                                   const ScratchDir& scratch) {
    if (route.svf) {
        common::SilentSink quiet;
        return svf::translateSvfFile(source, quiet).bytes;
    }
    const fs::path copy = scratch / (source.stem().string() + route.extension);
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    convert::ConversionRequest request;
    request.dataFile = copy;
    request.target = route.target;
    request.deviceGroup = route.deviceGroup;
    request.check.exarNonVolatile = route.exarNonVolatile;
    request.verbosity = convert::kVerbosityKeepTemporaryFiles;  // no stray files beside the copy
    request.debug = convert::kDebugDumpImage;
    common::SilentSink quiet;
    const auto result = convert::convertDataFile(request, quiet);
    // Only device images are dumped: not the Microchip HEX text, nor XSVF and JBC files,
    // which are kept as they are.
    const bool image = result.type != convert::FileType::Xsvf &&
                       result.type != convert::FileType::Jbc &&
                       route.target.family != Family::Microchip;
    const fs::path dump = copy.string() + ".tbin";
    if (result.status == result::kSuccess && image)
        EXPECT_EQ(readBytes(dump), result.data) << "the .tbin dump is not the image";
    else
        EXPECT_FALSE(fs::exists(dump)) << "a .tbin dump without an image";
    return result.data;
}

std::string testName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// --- the helpers themselves ---------------------------------------------------------------

TEST(GoldenSupport, Sha256KnownDigests) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the block, so the padding takes a second one.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.text.data());
        EXPECT_EQ(testing::sha256Hex({data, c.text.size()}), c.digest) << c.text.size();
    }
}

TEST(GoldenSupport, DigestMismatchNamesTheChunkThatDiffers) {
    if (testing::regeneratingGolden()) GTEST_SKIP() << "compares on purpose";
    ScratchDir scratch;
    GoldenTable table(scratch / "table.tsv");
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    table.set("x/one.bin", testing::digestOf(bytes));
    table.save();
    EXPECT_EQ(*GoldenTable(scratch / "table.tsv").find("x/one.bin"), *table.find("x/one.bin"));

    bytes[700] ^= 1;  // 64-byte chunks: byte 0x2BC lies in the chunk at 0x280
    EXPECT_NONFATAL_FAILURE(expectGoldenDigest(table, "x/one.bin", bytes),
                            "first difference at an offset in [0x280, 0x2C0)");
    EXPECT_EQ(readBytes(testing::actualDir() / "one.bin.actual"), bytes);
    bytes.resize(640);
    EXPECT_NONFATAL_FAILURE(expectGoldenDigest(table, "x/one.bin", bytes),
                            "the first 640 bytes agree; the lengths differ");
}

// --- our own fixtures: whole outputs as text ------------------------------------------------

struct FixtureCase {
    std::string file;    // in tests/data/custom
    std::string output;  // the golden file is custom/<file>.<output>
    Route route;
};

const std::vector<FixtureCase>& fixtureCases() {
    static std::vector<FixtureCase> cases = {
        {"data.svf", "bytecode", svfRoute()},
        {"data.hex", "image", convertRoute(".hex", {Family::SiliconLabs, Device::C2})},
        {"exar_nvm.hex", "image", convertRoute(".hex", {Family::Exar, Device::I2c})},
        {"msp430.a43", "image", convertRoute(".a43", {Family::Ti, Device::SpyBiWire})},
    };
    cases[2].route.exarNonVolatile = true;  // the fixture's addresses are the NVM's
    return cases;
}

void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.file;
}

class GoldenFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(GoldenFixture, OutputMatches) {
    const FixtureCase& c = GetParam();
    ScratchDir scratch;
    const auto output =
        outputOf(fs::path(TOBRINE_TEST_DATA_DIR) / "custom" / c.file, c.route, scratch);
    ASSERT_FALSE(output.empty()) << c.file << " gave no output";
    expectGoldenText("custom/" + c.file + "." + c.output, testing::hexDump(output));
}

INSTANTIATE_TEST_SUITE_P(Custom, GoldenFixture, ::testing::ValuesIn(fixtureCases()),
                         [](const auto& info) { return testName(info.param.file); });

// --- the shared corpus: length, SHA-256 and chunk digests ----------------------------------

const fs::path kCorpus = TOBRINE_CORPUS_DIR;
const fs::path kCorpusTable = testing::goldenDir() / "corpus.tsv";

// Each corpus folder and how its files are turned into an output.
Route routeOf(const std::string& folder, const std::string& file) {
    if (folder == "svf") return svfRoute();
    if (folder == "a43") return convertRoute(".a43", {Family::Ti, Device::SpyBiWire});
    if (folder == "c8051_hex") return convertRoute(".hex", {Family::SiliconLabs, Device::C2});
    if (folder == "srec") return convertRoute(".shex", {Family::FlashEeprom, Device::Spi});
    if (folder == "jbc") return convertRoute(".jbc", {Family::Altera, Device::Jtag});
    if (folder == "xsvf") return convertRoute(".xsvf", {Family::Xilinx, Device::Jtag});
    if (folder == "rpd_rbf")
        return convertRoute(fs::path(file).extension().string(),
                            {Family::FpgaConfig, Device::Epcs128});
    if (folder == "dspic_hex") {
        // The Microchip pane's device group, read from the part named in the file name.
        const int group = file.find("dspic30") != std::string::npos ? 0
                          : file.find("pic24") != std::string::npos ? 2
                                                                    : 1;
        return convertRoute(".hex", {Family::Microchip, {}}, group);
    }
    return {};
}

const char* const kCorpusFolders[] = {"a43",     "c8051_hex", "dspic_hex", "jbc",
                                      "rpd_rbf", "srec",      "svf",       "xsvf"};

bool isCorpusFile(const fs::directory_entry& entry) {
    // Other tools' runs may leave temporary files beside the originals.
    return entry.is_regular_file() && entry.path().string().find(".tmp") == std::string::npos;
}

// Every row of the table and every file of the corpus, so that a file without a row and a row
// without a file both show up as a failing case.
std::vector<std::string> corpusCases() {
    std::vector<std::string> names;
    const GoldenTable table(kCorpusTable);
    for (const auto& [name, digest] : table.rows()) names.push_back(name);
    for (const char* folder : kCorpusFolders) {
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(kCorpus / folder, missing))
            if (isCorpusFile(entry))
                names.push_back(std::string(folder) + "/" + entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

class GoldenCorpus : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (!fs::exists(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    }
};

TEST_P(GoldenCorpus, OutputMatches) {
    const std::string& name = GetParam();
    const fs::path source = kCorpus / name;
    GoldenTable table(kCorpusTable);
    if (!fs::exists(source)) {
        if (testing::regeneratingGolden()) {
            table.erase(name);
            table.save();
            return;
        }
        FAIL() << name << " has a golden row but is no longer in the corpus; run "
               << "scripts/regenerate-golden.sh";
    }
    const fs::path relative(name);
    const Route route = routeOf(relative.parent_path().string(), relative.filename().string());
    ASSERT_TRUE(route.svf || !route.extension.empty()) << "no route for the folder of " << name;
    ScratchDir scratch;
    expectGoldenDigest(table, name, outputOf(source, route, scratch));
}

INSTANTIATE_TEST_SUITE_P(Shared, GoldenCorpus, ::testing::ValuesIn(corpusCases()),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
}  // namespace tobrine
