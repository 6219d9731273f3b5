/*
 * Tests how a TOML manifest turns into project requests. parseManifest returns either a Manifest,
 * with its folder, projects and source line numbers, or a ManifestError whose message starts with
 * the given path and the line. requestFromManifest then builds one project's AddProjectRequest
 * through the pane's controls and refuses values they cannot take, naming the key. parseFamily and
 * parseInterface turn codes and labels into targets enums.
 */
#include "cli/manifest.h"

#include <gtest/gtest.h>

#include "cli/manifest_request.h"
#include "cli/target_names.h"
#include "projects/add/pane_layout.h"

namespace tobrine::cli {
namespace {

TEST(Manifest, ReadsProjectsInOrderWithTheirLines) {
    const auto result = parseManifest(R"(
[[project]]
description = "boot"
family = "TI MCU"
interface = "SBW"
data = "a.a43"
erase_main = true

[[project]]
description = "flash"
family = 2
interface = "SPI"
data = "sub/b.bin"
part = "M25P16"
)",
                                      "/x/m.toml");
    ASSERT_TRUE(std::holds_alternative<Manifest>(result))
        << std::get<ManifestError>(result).message;
    const auto& manifest = std::get<Manifest>(result);
    // The folder is the manifest path's parent; relative data and config paths are later resolved
    // against it.
    EXPECT_EQ(manifest.folder, "/x");
    ASSERT_EQ(manifest.projects.size(), 2u);
    // A project's line is the line of its [[project]] header.
    EXPECT_EQ(manifest.projects[0].line, 2);
    // Values keep their TOML types: booleans as bool, integers as std::int64_t.
    EXPECT_EQ(std::get<bool>(manifest.projects[0].find("erase_main")->value), true);
    EXPECT_EQ(std::get<std::int64_t>(manifest.projects[1].find("family")->value), 2);
    EXPECT_EQ(manifest.projects[1].find("part")->line, 14);
}

TEST(Manifest, ErrorsNameTheLineAndTheKey) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[[project]]\ndescription = \"a\"\nfamily = 2\ndata = \"x\"\nverify = 1\n",
         "m.toml:5: key 'verify': must be true or false"},
        {"[[project]]\ndescription = \"a\"\nfamily = 2\ndata = \"x\"\nverfy = true\n",
         "m.toml:5: key 'verfy': unknown key (did you mean 'verify'?); choices: description, "
         "family, interface, data, config, part, verify, protect, load_to_nvm, erase_main, "
         "erase_info, erase_protected, erase_bsl, blank_check, read_lock, write_lock, "
         "system_clock, scale, slave_address, chip_enable, device_select, bit_swapping, voltage, "
         "group"},
        {"\n[[project]]\ndescription = \"a\"\ndata = \"x\"\n", "m.toml:2: key 'family': missing"},
        {"title = \"x\"\n",
         "m.toml:1: key 'title': unknown key (projects go in [[project]] tables)"},
        {"", "m.toml:1: key 'project': no [[project]] table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = parseManifest(c.text, "m.toml");
        ASSERT_TRUE(std::holds_alternative<ManifestError>(result));
        EXPECT_EQ(std::get<ManifestError>(result).message, c.message);
    }
    // Malformed TOML: only the path and line prefix is checked, since the wording comes from the
    // TOML parser.
    const auto broken = parseManifest("[[project]\n", "m.toml");
    ASSERT_TRUE(std::holds_alternative<ManifestError>(broken));
    EXPECT_EQ(std::get<ManifestError>(broken).message.rfind("m.toml:1: ", 0), 0u);
}

// 4294967297 is one past the 32-bit unsigned range and -2147483649 one below the 32-bit signed
// minimum; parsing accepts both, and only building the request refuses them.
TEST(ManifestRequest, IntegersThatDoNotFitTheirFieldAreRefusedNamingTheKey) {
    const struct {
        const char* body;
        const char* message;  // empty: accepted
    } cases[] = {
        {"family = \"EXAR\"\npart = \"XRP7708\"\nchip_enable = 4294967297\n",
         "key 'chip_enable': does not fit its field"},
        {"family = 3\npart = \"dsPIC30F4013\"\nvoltage = -2147483649\n",
         "key 'voltage': does not fit its field"},
        {"family = \"EXAR\"\npart = \"XRP7708\"\nchip_enable = 1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto manifest = parseManifest(
            std::string("[[project]]\ndescription = \"a\"\ndata = \"x.bin\"\n") + c.body, "m.toml");
        ASSERT_TRUE(std::holds_alternative<Manifest>(manifest));
        const auto& m = std::get<Manifest>(manifest);
        const auto request = requestFromManifest(m, m.projects[0], "m.toml");
        if (*c.message == '\0') {
            EXPECT_TRUE(std::holds_alternative<projects::AddProjectRequest>(request));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ManifestError>(request));
        // Only a substring is checked, because the full message also carries the file and line
        // prefix.
        EXPECT_NE(std::get<ManifestError>(request).message.find(c.message), std::string::npos)
            << std::get<ManifestError>(request).message;
    }
}

// A manifest's keys set the pane's controls; what a control can't take is refused with the key.
TEST(ManifestRequest, KeysGoThroughThePaneControls) {
    auto request = [](const std::string& body) {
        const auto parsed = parseManifest(
            "[[project]]\ndescription = \"a\"\ndata = \"d.bin\"\n" + body, "/x/m.toml");
        const auto& manifest = std::get<Manifest>(parsed);
        return requestFromManifest(manifest, manifest.projects[0], "/x/m.toml");
    };
    // Giving a config file under SPI selects the custom part entry; both paths resolve against /x.
    auto spi = request("family = 2\ninterface = \"SPI\"\nconfig = \"f.pcfg\"\n");
    ASSERT_TRUE(std::holds_alternative<projects::AddProjectRequest>(spi));
    const auto& r = std::get<projects::AddProjectRequest>(spi);
    EXPECT_EQ(r.options.spiPart, projects::kSpiCustomEntry);
    EXPECT_EQ(r.configFile, "/x/f.pcfg");
    EXPECT_EQ(r.dataFile, "/x/d.bin");
    // Verification is on even though the manifest has no verify key.
    EXPECT_TRUE(r.options.verifyData);

    auto exar =
        request("family = \"EXAR\"\npart = \"XRP7708\"\nchip_enable = 3\nslave_address = 0x2A\n");
    ASSERT_TRUE(std::holds_alternative<projects::AddProjectRequest>(exar));
    EXPECT_EQ(std::get<projects::AddProjectRequest>(exar).options.chipEnable, 3);
    EXPECT_EQ(std::get<projects::AddProjectRequest>(exar).options.slaveAddress, "2A");
    EXPECT_EQ(std::get<projects::AddProjectRequest>(exar).options.exarPart, 2);

    const struct {
        const char* body;
        const char* message;
    } refused[] = {
        {"family = 3\npart = \"dsPIC30F4013\"\nvoltage = 2\n",
         "m.toml:6: key 'voltage': must be 0 to 1"},
        {"family = 5\ninterface = \"JTAG\"\nsystem_clock = \"123.4\"\n",
         "m.toml:6: key 'system_clock': takes at most 2 characters"},
        {"family = 2\ninterface = \"SPI\"\npart = \"<Custom device>\"\n",
         "m.toml:6: key 'part': no part '<Custom device>' in this target's list"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.body);
        const auto result = request(c.body);
        ASSERT_TRUE(std::holds_alternative<ManifestError>(result));
        EXPECT_NE(std::get<ManifestError>(result).message.find(c.message), std::string::npos)
            << std::get<ManifestError>(result).message;
    }
}

// Families are accepted as decimal or hex codes, or as labels in any letter case; "256" is
// refused, as is an unknown label.
TEST(TargetNames, TakeCodesAndLabelsInAnyCase) {
    EXPECT_EQ(parseFamily("8"), targets::Family::Ti);
    EXPECT_EQ(parseFamily("0x05"), targets::Family::SiliconLabs);
    EXPECT_EQ(parseFamily("ti mcu"), targets::Family::Ti);
    EXPECT_EQ(parseFamily("FLASH/EEPROM"), targets::Family::FlashEeprom);
    EXPECT_EQ(parseFamily("MCPU/DSP"), targets::Family::Microchip);
    EXPECT_FALSE(parseFamily("toaster").has_value());
    EXPECT_FALSE(parseFamily("256").has_value());
    EXPECT_EQ(parseInterface("SBW"), targets::Device::SpyBiWire);
    EXPECT_EQ(parseInterface("i2c: sda/sdc"), targets::Device::I2c);
    EXPECT_EQ(parseInterface("AT17F080(A)"), targets::Device::At17F080);
    // An empty interface name matches nothing.
    EXPECT_FALSE(parseInterface("").has_value());
}

}  // namespace
}  // namespace tobrine::cli
