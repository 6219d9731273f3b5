#include "common/strings.h"

namespace tobrine::common {

// A switch without a default: a StringId without its text is a compiler warning.
std::string_view text(StringId id) {
    switch (id) {
        case StringId::AboutMenu:
            return "&About Marrowpine...";
        case StringId::NotFound:
            return "Not found";
        case StringId::ConfiguratorTitle:
            return "Marrowpine Custom Target Configurator";
        case StringId::PleaseWait:
            return "Please wait...";
        case StringId::SettingsKey:
            return "SOFTWARE\\Tarvelon\\MarrowpineSuite";
        case StringId::UpdateButton:
            return "&Update";
        case StringId::Erasing:
            return "Erasing...";
        case StringId::ConnectingToDevice:
            return "Connecting to Tobrine...";
        case StringId::ProgrammingSucceeded:
            return "Programming succeeded";
        case StringId::VerifyingProject:
            return "Verifing project %d";
        case StringId::ProgramProject:
            return "Program project %d";
        case StringId::FailedToReadDeviceId:
            return "Failed to read Tobrine ID";
        case StringId::FailedToProgram:
            return "Failed to program";
        case StringId::EraseInProgress:
            return "Erase in progress...";
        case StringId::EraseSucceeded:
            return "Erase succeeded";
        case StringId::FailedToEraseEeprom:
            return "Failed to Erase EEPROM";
        case StringId::ConnectButton:
            return "&Connect";
        case StringId::DisconnectButton:
            return "&Disconnect";
        case StringId::Disconnected:
            return "Disconnected";
        case StringId::Connected:
            return "Connected";
        case StringId::SimulationModeStatus:
            return "Simulation mode";
        case StringId::FailedToVerify:
            return "Failed to verify";
        case StringId::AddingNewProject:
            return "Adding new project...";
        case StringId::Ready:
            return "Ready";
        case StringId::RemovingSelectedProject:
            return "Removing selected project...";
        case StringId::AddButton:
            return "&Add";
        case StringId::VerificationSucceeded:
            return "Verification succeeded";
        case StringId::FailedToUpdateFirmware:
            return "Failed to update firmware";
        case StringId::NewFirmwareLoaded:
            return "New firmware <%s> is loaded";
        case StringId::ReadingProject:
            return "Reading project %d";
        case StringId::Simulation:
            return "Simulation";
        case StringId::UpdatingFirmware:
            return "Updating firmware %s... Please wait";
        case StringId::GetDataFinished:
            return "Get project data is finished";
        case StringId::ReadingFirmwareVersion:
            return "Reading firmware version ...";
        case StringId::InvalidFirmwareFormat:
            return "Invalid firmware format";
        case StringId::FailedToReceiveAck:
            return "Failed to receive ACK";
        case StringId::FailedToSendFirmwareLine:
            return "Failed to send firmware line";
        case StringId::FailedToConnect:
            return "Failed to establish connection (Error=0x%08X)";
        case StringId::EraseCommandFailed:
            return "Failed to execute Erase command (Error=0x%08X)";
        case StringId::EraseVerifyFailed:
            return "Failed to verify Erase command (Error=0x%08X)";
        case StringId::UpdateCommandFailed:
            return "Failed to execute Update command (Error=0x%08X)";
        case StringId::GetDataCommandFailed:
            return "Failed to execute Get Data command (Error=0x%08X)";
        case StringId::WindowTitle:
            return "Tarvelon Marrowpine Update";
        case StringId::ListHeadingInterface:
            return "Project       Target         Interface       Size     File list";
        case StringId::ListHeadingDeviceName:
            return "Project       Target         Device Name       Size     File list";
        case StringId::FirmwareUpdateFailed:
            return "Failed to update firmware (Error=0x%08X)";
        case StringId::ParallelPort1:
            return "COM1";
        case StringId::ParallelPort2:
            return "COM2";
        case StringId::ParallelPort3:
            return "COM3";
    }
    return {};  // a number that is no StringId
}

}  // namespace tobrine::common
