#include "common/strings.h"

#include <array>
#include <utility>

namespace tobrine::common {
namespace {

constexpr std::array<std::pair<StringId, std::string_view>, 49> kStrings{{
    {StringId::AboutMenu, "&About Marrowpine..."},
    {StringId::NotFound, "Not found"},
    {StringId::ConfiguratorTitle, "Marrowpine Custom Target Configurator"},
    {StringId::PleaseWait, "Please wait..."},
    {StringId::SettingsKey, "SOFTWARE\\Tarvelon\\MarrowpineSuite"},
    {StringId::UpdateButton, "&Update"},
    {StringId::Erasing, "Erasing..."},
    {StringId::ConnectingToDevice, "Connecting to Tobrine..."},
    {StringId::ProgrammingSucceeded, "Programming succeeded"},
    {StringId::VerifyingProject, "Verifing project %d"},
    {StringId::ProgramProject, "Program project %d"},
    {StringId::FailedToReadDeviceId, "Failed to read Tobrine ID"},
    {StringId::FailedToProgram, "Failed to program"},
    {StringId::EraseInProgress, "Erase in progress..."},
    {StringId::EraseSucceeded, "Erase succeeded"},
    {StringId::FailedToEraseEeprom, "Failed to Erase EEPROM"},
    {StringId::ConnectButton, "&Connect"},
    {StringId::DisconnectButton, "&Disconnect"},
    {StringId::Disconnected, "Disconnected"},
    {StringId::Connected, "Connected"},
    {StringId::SimulationModeStatus, "Simulation mode"},
    {StringId::FailedToVerify, "Failed to verify"},
    {StringId::AddingNewProject, "Adding new project..."},
    {StringId::Ready, "Ready"},
    {StringId::RemovingSelectedProject, "Removing selected project..."},
    {StringId::AddButton, "&Add"},
    {StringId::VerificationSucceeded, "Verification succeeded"},
    {StringId::FailedToUpdateFirmware, "Failed to update firmware"},
    {StringId::NewFirmwareLoaded, "New firmware <%s> is loaded"},
    {StringId::ReadingProject, "Reading project %d"},
    {StringId::Simulation, "Simulation"},
    {StringId::UpdatingFirmware, "Updating firmware %s... Please wait"},
    {StringId::GetDataFinished, "Get project data is finished"},
    {StringId::ReadingFirmwareVersion, "Reading firmware version ..."},
    {StringId::InvalidFirmwareFormat, "Invalid firmware format"},
    {StringId::FailedToReceiveAck, "Failed to receive ACK"},
    {StringId::FailedToSendFirmwareLine, "Failed to send firmware line"},
    {StringId::FailedToConnect, "Failed to establish connection (Error=0x%08X)"},
    {StringId::EraseCommandFailed, "Failed to execute Erase command (Error=0x%08X)"},
    {StringId::EraseVerifyFailed, "Failed to verify Erase command (Error=0x%08X)"},
    {StringId::UpdateCommandFailed, "Failed to execute Update command (Error=0x%08X)"},
    {StringId::GetDataCommandFailed, "Failed to execute Get Data command (Error=0x%08X)"},
    {StringId::WindowTitle, "Tarvelon Marrowpine Update"},
    {StringId::ListHeadingInterface,
     "Project       Target         Interface       Size     File list"},
    {StringId::ListHeadingDeviceName,
     "Project       Target         Device Name       Size     File list"},
    {StringId::FirmwareUpdateFailed, "Failed to update firmware (Error=0x%08X)"},
    {StringId::ParallelPort1, "COM1"},
    {StringId::ParallelPort2, "COM2"},
    {StringId::ParallelPort3, "COM3"},
}};

}  // namespace

std::string_view text(StringId id) {
    for (const auto& [number, value] : kStrings) {
        if (number == id) return value;
    }
    return {};
}

}  // namespace tobrine::common
