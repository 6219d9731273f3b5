#pragma once

#include <cstdint>
#include <string>

#include "targets/target_codes.h"

// Everything the add-project dialog (or the CLI) hands over to build one project: the two
// selector positions, the texts, and every option pane's choices. Fields a pane does not show
// keep their defaults and are not looked at.
namespace tobrine::projects {

struct PaneOptions {
    // FLASH SPI device combo (ControlId::Device): 0 "<Select device>", 1-11 the built-in parts,
    // 12 the custom entry (configuration file or the stored SPI target), -1 no selection.
    int spiPart = 0;

    // Chip family and device ID combos (ControlId::ChipFamily, ControlId::DeviceId): Microchip,
    // Silicon Labs C2 and JTAG, TI; voltage combo for the Microchip dsPIC30 chip family.
    int chipFamily = 0;
    int deviceId = 0;
    int voltage = 0;

    // Silicon Labs JTAG edits (41, 43, 47, 49, 45) and "Blank Check" (40, also on the TI pane).
    std::string readLock = "FF";
    std::string writeEraseLock = "FF";
    std::string clockInteger = "02";
    std::string clockDecimal = "0";
    std::string scale = "0";
    bool blankCheck = true;

    // TI "Erase:" boxes (36-39).
    bool mainMemory = true;
    bool infoMemory = false;
    bool protectedMemory = false;
    bool bslMemory = false;

    // AT17 (26, 28). Neither reaches the target block or the project header.
    int deviceSelect = 0;
    bool bitSwapping = true;

    // EXAR device combo (19), slave address (33), chip enable (31), "Load to NVM" (30).
    int exarPart = 0;
    std::string slaveAddress = "00";
    int chipEnable = 0;
    bool loadToNvm = false;

    bool verifyData = true;   // 21
    bool protectData = true;  // 29
};

struct AddProjectRequest {
    targets::TargetCodes codes;  // the chosen family and interface (Microchip: device code 0)
    std::string description;
    std::string dataFile;
    std::string configFile;  // FLASH I2C, and FLASH SPI while its custom entry is chosen
    PaneOptions options;
};

// The options a freshly built pane shows for a family/device pair; check boxes the pane does
// not show are unticked.
PaneOptions defaultPaneOptions(targets::Family family, targets::Device device);

}  // namespace tobrine::projects
