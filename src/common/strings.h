#pragma once

#include <string>
#include <string_view>

#include "common/translate.h"

// The numbered strings of the main program and the configurator, each with its number.
namespace tobrine::common {

enum class StringId : int {
    AboutMenu = 101,
    NotFound = 104,
    ConfiguratorTitle = 109,
    PleaseWait = 111,
    SettingsKey = 114,
    UpdateButton = 115,
    Erasing = 116,
    ConnectingToDevice = 117,
    ProgrammingSucceeded = 118,
    VerifyingProject = 121,
    ProgramProject = 122,
    FailedToReadDeviceId = 124,
    FailedToProgram = 126,
    EraseInProgress = 127,
    EraseSucceeded = 128,
    FailedToEraseEeprom = 129,
    ConnectButton = 132,
    DisconnectButton = 138,
    Disconnected = 139,
    Connected = 140,
    SimulationModeStatus = 142,
    FailedToVerify = 143,
    AddingNewProject = 148,
    Ready = 149,
    RemovingSelectedProject = 150,
    AddButton = 151,
    VerificationSucceeded = 166,
    FailedToUpdateFirmware = 167,
    NewFirmwareLoaded = 168,
    ReadingProject = 170,
    Simulation = 174,
    UpdatingFirmware = 175,
    GetDataFinished = 176,
    ReadingFirmwareVersion = 177,
    InvalidFirmwareFormat = 179,
    FailedToReceiveAck = 180,
    FailedToSendFirmwareLine = 181,
    FailedToConnect = 207,
    EraseCommandFailed = 210,
    EraseVerifyFailed = 211,
    UpdateCommandFailed = 212,
    GetDataCommandFailed = 213,
    WindowTitle = 214,
    ListHeadingInterface = 217,
    ListHeadingDeviceName = 218,
    FirmwareUpdateFailed = 219,
    ParallelPort1 = 223,
    ParallelPort2 = 224,
    ParallelPort3 = 225,
};

// The text of a numbered string; empty for a number the table does not hold.
std::string_view text(StringId id);

// The text in the user's language (see translate.h); a pattern filled in with its figures.
std::string translatedText(StringId id);
TranslatedPattern translatedPattern(StringId id);

}  // namespace tobrine::common
