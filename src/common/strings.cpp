/*
 * Holds the literal text of the numbered strings and the two ways to get it in the user's
 * language. text() is a plain switch from a StringId to a literal. translatedText() passes that
 * literal to translate() under the "Strings" context. translatedPattern() does the same but wraps
 * the result in a TranslatedPattern, which falls back to the source literal when the translation's
 * printf conversions differ from it. Texts with figures (%d, %s, %08X) are meant for
 * translatedPattern followed by fill(), the others for translatedText; nothing here checks which
 * one a caller picks.
 */
#include "common/strings.h"

#include "common/translate.h"

namespace tobrine::common {

// The texts the windows show are marked for translation; the settings key and the port names
// are no language. A switch without a default: a StringId without its text is a compiler warning.
std::string_view text(StringId id) {
    // The macro expands to its text argument, so every case returns a string literal, and the
    // returned view stays valid for the whole run because literals have static storage.
    switch (id) {
        case StringId::AboutMenu:
            return TOBRINE_TRANSLATE_NOOP("Strings", "&About Marrowpine...");
        case StringId::NotFound:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Not found");
        case StringId::ConfiguratorTitle:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Marrowpine Custom Target Configurator");
        case StringId::PleaseWait:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Please wait...");
        case StringId::SettingsKey:
            // This is read by the program rather than shown, so it is returned bare, without the
            // translation marker, and must reach its caller unchanged through text().
            return "SOFTWARE\\Tarvelon\\MarrowpineSuite";
        case StringId::UpdateButton:
            return TOBRINE_TRANSLATE_NOOP("Strings", "&Update");
        case StringId::Erasing:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Erasing...");
        case StringId::ConnectingToDevice:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Connecting to Tobrine...");
        case StringId::ProgrammingSucceeded:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Programming succeeded");
        case StringId::VerifyingProject:
            // Patterns with one %d for the project number: read them through translatedPattern, so
            // a translation that drops or changes the %d is not used.
            return TOBRINE_TRANSLATE_NOOP("Strings", "Verifing project %d");
        case StringId::ProgramProject:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Program project %d");
        case StringId::FailedToReadDeviceId:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to read Tobrine ID");
        case StringId::FailedToProgram:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to program");
        case StringId::EraseInProgress:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Erase in progress...");
        case StringId::EraseSucceeded:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Erase succeeded");
        case StringId::FailedToEraseEeprom:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to Erase EEPROM");
        case StringId::ConnectButton:
            return TOBRINE_TRANSLATE_NOOP("Strings", "&Connect");
        case StringId::DisconnectButton:
            return TOBRINE_TRANSLATE_NOOP("Strings", "&Disconnect");
        case StringId::Disconnected:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Disconnected");
        case StringId::Connected:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Connected");
        case StringId::SimulationModeStatus:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Simulation mode");
        case StringId::FailedToVerify:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to verify");
        case StringId::AddingNewProject:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Adding new project...");
        case StringId::Ready:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Ready");
        case StringId::RemovingSelectedProject:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Removing selected project...");
        case StringId::AddButton:
            return TOBRINE_TRANSLATE_NOOP("Strings", "&Add");
        case StringId::VerificationSucceeded:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Verification succeeded");
        case StringId::FailedToUpdateFirmware:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to update firmware");
        case StringId::NewFirmwareLoaded:
            // %s takes one text figure, so an accepted translation must also hold exactly one %s
            // in the same place among its conversions.
            return TOBRINE_TRANSLATE_NOOP("Strings", "New firmware <%s> is loaded");
        case StringId::ReadingProject:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Reading project %d");
        case StringId::Simulation:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Simulation");
        case StringId::UpdatingFirmware:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Updating firmware %s... Please wait");
        case StringId::GetDataFinished:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Get project data is finished");
        case StringId::ReadingFirmwareVersion:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Reading firmware version ...");
        case StringId::InvalidFirmwareFormat:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Invalid firmware format");
        case StringId::FailedToReceiveAck:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to receive ACK");
        case StringId::FailedToSendFirmwareLine:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to send firmware line");
        case StringId::FailedToConnect:
            // %08X prints the error as eight upper-case hex digits, zero-padded: fill(0x1F) gives
            // "Error=0x0000001F" in the English text.
            return TOBRINE_TRANSLATE_NOOP("Strings",
                                          "Failed to establish connection (Error=0x%08X)");
        case StringId::EraseCommandFailed:
            return TOBRINE_TRANSLATE_NOOP("Strings",
                                          "Failed to execute Erase command (Error=0x%08X)");
        case StringId::EraseVerifyFailed:
            return TOBRINE_TRANSLATE_NOOP("Strings",
                                          "Failed to verify Erase command (Error=0x%08X)");
        case StringId::UpdateCommandFailed:
            return TOBRINE_TRANSLATE_NOOP("Strings",
                                          "Failed to execute Update command (Error=0x%08X)");
        case StringId::GetDataCommandFailed:
            return TOBRINE_TRANSLATE_NOOP("Strings",
                                          "Failed to execute Get Data command (Error=0x%08X)");
        case StringId::WindowTitle:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Tarvelon Marrowpine Update");
        case StringId::ListHeadingInterface:
            // The runs of spaces are part of the literal and set where each column heading starts.
            return TOBRINE_TRANSLATE_NOOP(
                "Strings", "Project       Target         Interface       Size     File list");
        case StringId::ListHeadingDeviceName:
            return TOBRINE_TRANSLATE_NOOP(
                "Strings", "Project       Target         Device Name       Size     File list");
        case StringId::FirmwareUpdateFailed:
            return TOBRINE_TRANSLATE_NOOP("Strings", "Failed to update firmware (Error=0x%08X)");
        case StringId::ParallelPort1:
            // Port names are not language, so like the settings key they are returned without the
            // translation marker.
            return "COM1";
        case StringId::ParallelPort2:
            return "COM2";
        case StringId::ParallelPort3:
            return "COM3";
    }
    // Reached only when id holds a number with no case, e.g. static_cast<StringId>(102); the two
    // functions below then work on an empty string.
    return {};  // a number that is no StringId
}

std::string translatedText(StringId id) {
    // text() gives a view while translate() needs a NUL-terminated pointer, so the view is copied
    // into a temporary string that lives to the end of the full expression, long enough for the
    // call.
    return translate("Strings", std::string(text(id)).c_str());
}

TranslatedPattern translatedPattern(StringId id) {
    // Kept as a named string so the same pointer is both the translate() argument and the fallback
    // the TranslatedPattern compares against; e.g. a translation of "Program project %d" that
    // spells %s instead keeps the English pattern.
    const std::string source(text(id));
    return {translate("Strings", source.c_str()), source.c_str()};
}

}  // namespace tobrine::common
