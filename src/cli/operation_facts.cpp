#include "cli/operation_facts.h"

#include "cli/device_connection.h"
#include "common/format.h"

namespace tobrine::cli {

OperationFacts operationFacts(DeviceConnection& device, bool ok) {
    OperationFacts facts;
    facts.ok = ok;
    const auto& outcome = device.outcome();
    if (outcome && !ok) facts.code = outcome->code;
    const bool compared = outcome && outcome->difference.has_value();
    // A failure's own message says more than the status line, except after a compare, whose
    // last message is the difference (kept apart below).
    facts.text = !ok && !compared && !device.sink().lastError().empty() ? device.sink().lastError()
                                                                        : device.lastStatus();
    const auto& info = device.session().deviceInfo();
    if (info.firmwareVersion != 0) {
        facts.firmwareVersion = common::format("%d.%d", info.majorVersion(), info.minorVersion());
        facts.flashSize = std::uint64_t{info.flashSizeMinusOne} + 1;
    }
    facts.phaseSeconds = device.reporter().phaseSeconds();
    facts.seconds = device.reporter().seconds();
    // A failed compare shows its difference as the last error (see reportFailure()).
    if (!ok && compared) facts.difference = device.sink().lastError();
    return facts;
}

}  // namespace tobrine::cli
