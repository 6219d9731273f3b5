/*
 * Checks that configurations saved by the configurator logic become the target blocks of projects
 * built from a TOML manifest. A scripted view drives the logic through two new configurations, one
 * I2C and one SPI, and saves each as a .pcfg file in the fixture's folder. A manifest names both
 * files, and each manifest project is turned into an add-project request and built. The built
 * record's block, codes and block name are then compared with what the custom-target loaders read
 * from the same file. The steps have to run in this order, because the manifest can only load and
 * build after both files are saved.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cli/manifest.h"
#include "cli/manifest_request.h"
#include "common/file_io.h"
#include "config_tool/config_dialog.h"
#include "projects/add/add_project.h"
#include "recording_sink.h"
#include "scripted_views.h"
#include "targets/custom/custom_config_file.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::config_tool {
namespace {

using namespace testing;

class ConfiguratorToProject : public TempDirTest {};

// What the configurator saves is what a packed project carries as its target block.
TEST_F(ConfiguratorToProject, ManifestProjectsUseSavedConfigurations) {
    ScriptedConfigView view;
    ConfigDialogLogic logic(view);
    logic.start();
    // Target index 1 is chosen before any interface, because the interface choice only opens up
    // once a target is chosen.
    logic.targetChanged(1);

    logic.interfaceChanged(1);  // I2C
    // The 25 texts answer the 25 I2C rows in table order, each as one accepted Continue press.
    view.dialog.presses = enterAll(
        {"24LC64", "8192", "13",  "2",   "32",   "A",   "F",   "4", "0",   "7",   "1",    "0", "0",
         "0",      "FF",   "400", "600", "1300", "600", "600", "0", "100", "600", "1300", "5"});
    logic.newConfiguration();
    view.answers.files = {dir_ / "eeprom.pcfg"};
    logic.saveConfiguration();

    logic.interfaceChanged(2);  // SPI
    // The first 7 SPI rows are typed, choose(2) answers the clock list row, and the loop below
    // types the last 14, which makes 22 presses for the 22 SPI rows.
    view.dialog.presses = enterAll({"W25Q16", "EF4015", "3", "200000", "100", "10000", "0"});
    view.dialog.presses.push_back(choose(2));
    for (const char* t :
         {"06", "9F", "05", "01", "03", "02", "D8", "C7", "5", "40", "3", "1", "32", ""})
        view.dialog.presses.push_back(type(t));
    logic.newConfiguration();
    view.answers.files = {dir_ / "flash.pcfg"};
    logic.saveConfiguration();
    // Refused entries report to the sink, so an empty sink shows that every scripted text was
    // accepted on its first press, including the final empty one.
    ASSERT_TRUE(view.sink.messages.empty()) << ::testing::PrintToString(view.sink.texts());

    // Both projects share this 500-byte data file, filled with the value 7.
    ASSERT_TRUE(common::writeFileAtomically(dir_ / "data.bin", std::vector<std::uint8_t>(500, 7)));
    std::ofstream(dir_ / "line.toml") << R"(
[[project]]
description = "board EEPROM"
family = "FLASH"
interface = "I2C"
config = "eeprom.pcfg"
data = "data.bin"

[[project]]
description = "boot flash"
family = "FLASH"
interface = "SPI"
config = "flash.pcfg"
data = "data.bin"
)";
    // loadManifest returns a variant, and holding a Manifest means the TOML parsed and validated.
    auto manifest = cli::loadManifest(dir_ / "line.toml");
    ASSERT_TRUE(std::holds_alternative<cli::Manifest>(manifest));
    const auto& projects = std::get<cli::Manifest>(manifest).projects;
    ASSERT_EQ(projects.size(), 2u);

    // The expected entries are indexed in the same order as the projects in the manifest.
    const struct {
        const char* config;
        targets::TargetCodes codes;
    } expected[] = {{"eeprom.pcfg", {Family::FlashEeprom, Device::I2c}},
                    {"flash.pcfg", {Family::FlashEeprom, Device::Spi}}};
    for (std::size_t i = 0; i < projects.size(); ++i) {
        SCOPED_TRACE(expected[i].config);
        auto request =
            cli::requestFromManifest(std::get<cli::Manifest>(manifest), projects[i], "line.toml");
        ASSERT_TRUE(std::holds_alternative<projects::AddProjectRequest>(request));
        projects::AddProjectContext context;
        // A 4 MiB flash (0x400000 bytes) leaves room for the 500-byte data.
        context.geometry.flashSizeMinusOne = 0x3FFFFF;
        tobrine::testing::RecordingSink sink;
        const auto built = projects::buildProject(std::get<projects::AddProjectRequest>(request),
                                                  context, {}, sink);
        ASSERT_TRUE(built.added()) << ::testing::PrintToString(sink.texts());
        const auto path = dir_ / expected[i].config;
        // The loader is chosen by device, so each block is read the same way the project would
        // read it.
        const auto block = expected[i].codes.device == Device::I2c
                               ? targets::loadI2cCustomTarget(expected[i].codes, path, sink)
                               : targets::loadSpiCustomTarget(expected[i].codes, path, sink);
        ASSERT_TRUE(block);
        EXPECT_EQ(built.record->targetBlock, *block);
        EXPECT_EQ(built.record->codes, expected[i].codes);
        // The block name is the config path exactly as written in the manifest.
        EXPECT_EQ(built.record->targetBlockName.text(), expected[i].config);
    }
    // The raw SPI file is read back to confirm the typed values landed: "EF4015" as a hex id,
    // choose(2) as the clock selector, and "32" as the sector count.
    const auto spi = targets::readSpiFlashBlock(*common::readFile(dir_ / "flash.pcfg"));
    ASSERT_TRUE(spi);
    EXPECT_EQ(spi->id, 0xEF4015u);
    EXPECT_EQ(spi->clockSelector, 2);
    EXPECT_EQ(spi->sectorCount, 32);
}

}  // namespace
}  // namespace tobrine::config_tool
