#pragma once

#include <string>

namespace tobrine::records {

// Who and where, for the records: the names given (command-line options), else the "Station"
// and "Operator" texts of the settings file, else the host name and the login name.
struct RecordIdentity {
    std::string station;
    std::string operatorName;
};

RecordIdentity recordIdentity(const std::string& station = {},
                              const std::string& operatorName = {});

}  // namespace tobrine::records
