/*
 * Turns an OperationEvent into the JSON object that --json prints, one per line. eventJson first
 * writes the fields every event shares: the schema version, the type's name and the
 * OperationPlace. It then adds only the fields of the event's own type, and eventLine renders the
 * object as text through jsonText.
 */
#include "cli/operation_event.h"

#include "cli/checksum_output.h"
#include "cli/json_output.h"
#include "common/format.h"

namespace tobrine::cli {

std::string_view eventTypeName(EventType type) {
    switch (type) {
        case EventType::Status:
            return "status";
        case EventType::Progress:
            return "progress";
        case EventType::Message:
            return "message";
        case EventType::Question:
            return "question";
        case EventType::Result:
            return "result";
        case EventType::Difference:
            return "difference";
    }
    // The switch names every enumerator, so this is reached only for a value outside them, which
    // is then reported as a status.
    return "status";
}

nlohmann::json eventJson(const OperationEvent& e) {
    // Project numbers are 1-based, so 0 means outside any project and is written as null: project
    // 0 of 0 gives null and null, while project 2 of 3 gives 2 and 3.
    const auto countOrNull = [](int n) { return n == 0 ? nlohmann::json() : nlohmann::json(n); };
    nlohmann::json out{
        {"schema", kEventSchemaVersion},
        {"type", eventTypeName(e.type)},
        {"operation", e.place.operation},
        {"port", textOrNull(e.place.port)},
        {"serial_number", textOrNull(e.place.serialNumber)},
        {"project", countOrNull(e.place.project)},
        {"projects", countOrNull(e.place.projects)},
        {"phase", textOrNull(e.place.phase)},
    };
    switch (e.type) {
        case EventType::Status:
            out["text"] = e.text;
            break;
        case EventType::Progress:
            out["bytes_done"] = e.bytesDone;
            out["bytes_total"] = e.bytesTotal;
            out["percent"] = e.percent;
            break;
        case EventType::Message:
            out["level"] = e.level;
            out["text"] = e.text;
            break;
        case EventType::Question:
            out["text"] = e.text;
            out["answer"] = e.answer;
            out["answered_by"] = e.answeredBy;
            break;
        case EventType::Result: {
            out["ok"] = e.ok;
            out["code"] = e.code ? nlohmann::json(*e.code) : nlohmann::json();
            // The same code as eight hex digits, for example 4660 gives "0x00001234"; both fields
            // are null when the operation got no code.
            out["code_text"] =
                e.code ? nlohmann::json(common::format("0x%08X", *e.code)) : nlohmann::json();
            out["text"] = e.text;
            out["bytes"] = e.bytesDone;
            out["seconds"] = e.seconds;
            nlohmann::json difference;  // null unless a compare found one
            if (e.difference) {
                const auto& d = *e.difference;
                difference = {{"area_address", d.areaAddress},
                              {"file_address",
                               d.fileAddress ? nlohmann::json(*d.fileAddress) : nlohmann::json()},
                              {"expected", d.expected},
                              {"found", d.found}};
            }
            out["difference"] = difference;
            // write, verify and read: the checksums of the file written, compared or saved
            out["checksums"] = e.checksums ? checksumJson(*e.checksums) : nlohmann::json();
            break;
        }
        case EventType::Difference: {
            const auto& r = e.range;
            // A side that ends before the run has no byte, and it is written as null rather than
            // 0, so a missing byte is not read as a zero byte.
            const auto byteOrNull = [](std::optional<std::uint8_t> b) {
                return b ? nlohmann::json(*b) : nlohmann::json();
            };
            // The run belongs to place.project as the reporter set it for this event, and it is
            // written flat here rather than under "difference" as a result's is.
            out["region"] = r.region;
            out["area_address"] = r.areaAddress;
            out["file_address"] = r.fileAddress ? nlohmann::json(*r.fileAddress) : nlohmann::json();
            out["length"] = r.length;
            out["expected"] = byteOrNull(r.expected);
            out["found"] = byteOrNull(r.found);
            break;
        }
    }
    return out;
}

// The line end is added by whoever prints the line.
std::string eventLine(const OperationEvent& event) {
    return jsonText(eventJson(event));
}

}  // namespace tobrine::cli
