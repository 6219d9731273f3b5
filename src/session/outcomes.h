#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/result_codes.h"
#include "link/device_info.h"
#include "link/worker_events.h"

// What the session's calls answer: the facts of how a step ended, for front ends to branch on
// (never on the text of a message). Where a flow needs a decision, the outcome says so and the
// front end answers with the next call.
namespace tobrine::session {

struct ConnectOutcome {
    enum class State {
        Failed,          // nothing is open; code and reason say why
        AwaitingAnswer,  // open, firmware other than expected: confirmFirmware() decides
        Connected,       // ready for operations
        Declined,        // the firmware was not accepted; nothing is open
    };
    State state = State::Failed;
    link::DeviceInfo device;  // what the device said of itself (simulation: unknown values)
    bool firmwareExpected = true;
    bool inLoader = false;  // connected to the device's boot loader: firmware update only
    result::Code code = result::kSuccess;  // the failure's code
    std::string reason;                    // the status text with the code; empty otherwise

    bool connected() const { return state == State::Connected; }
};

// Why a call that starts an operation did or did not start it. A refusal with a reason showed
// that reason through the session's message sink.
enum class StartOutcome {
    Started,
    NotReady,      // not connected, or an operation runs already; nothing was shown
    Refused,       // the reason was shown (busy worker, layout, a bad file)
    DipSwitchOff,  // parallel link: the warning was shown; the front end disconnects
};

// The first byte in which the device differed from a project, when a compare gave up.
struct Difference {
    link::CompareDifference at;
    std::optional<std::uint32_t> fileAddress;  // in the project's data file, where known
    std::string description;                   // the project's description, as UTF-8
};

struct OperationOutcome {
    link::Operation operation = link::Operation::EraseAll;
    bool done = false;  // the operation succeeded
    // The first failure's code; kSuccess when done, and when Get Data ended on a header not in
    // use, which is the end of the list, not a fault.
    result::Code code = result::kSuccess;
    bool endedOnUnusedHeader = false;
    int project = 0;  // the project it was on; 0 before the first
    std::optional<Difference> difference;
};

enum class SaveOutcome {
    Saved,
    NeedsOverwriteAnswer,  // the file exists: save again with replaceExisting once agreed
    Failed,                // the reason was shown
};

}  // namespace tobrine::session
