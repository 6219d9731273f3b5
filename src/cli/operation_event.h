#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "records/checksums.h"

// The events of a device command as --json writes them: one JSON object per line, each with
// the schema version, so a production line's scripts can follow an operation without parsing
// texts. The README describes the fields.
namespace tobrine::cli {

inline constexpr int kEventSchemaVersion = 1;

enum class EventType { Status, Progress, Message, Question, Result, Difference };

// Where an operation stands; every event carries it.
struct OperationPlace {
    std::string operation;  // write, verify, read, erase, firmware, info
    std::string port;       // the device's path; empty before one is chosen
    std::string serialNumber;
    int project = 0;    // 1-based; 0 outside any project
    int projects = 0;   // how many the operation covers; 0 when it has none
    std::string phase;  // connect, erase, program, verify, read, check, firmware
};

struct OperationEvent {
    EventType type = EventType::Status;
    OperationPlace place;
    std::string text;  // status, message and question text; the result's last status
    // progress
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    int percent = 0;
    // message: error, warning or information
    std::string level;
    // question: the answer given and who gave it (yes-flag, user, refused)
    bool answer = false;
    std::string answeredBy;
    // result
    bool ok = false;
    std::optional<std::uint32_t> code;  // the result code, when the operation got one
    double seconds = 0;
    // verify failures: the first difference
    struct Difference {
        std::uint32_t areaAddress = 0;             // in the device's project area
        std::optional<std::uint32_t> fileAddress;  // in the data file, where known
        std::uint8_t expected = 0;
        std::uint8_t found = 0;
    };
    std::optional<Difference> difference;
    // difference (verify --all-differences): one run of differing bytes of place.project
    struct Range {
        std::string region;  // header, data, target block, fill
        std::uint32_t areaAddress = 0;
        std::optional<std::uint32_t> fileAddress;
        std::uint64_t length = 0;
        std::optional<std::uint8_t> expected;  // none where that side ends before the run
        std::optional<std::uint8_t> found;
    };
    Range range;
    std::optional<records::ProjectFileChecksums> checksums;  // of the file written or read
};

std::string_view eventTypeName(EventType type);

// The event as one JSON object (no line end).
nlohmann::json eventJson(const OperationEvent& event);
std::string eventLine(const OperationEvent& event);

}  // namespace tobrine::cli
