#pragma once

#include <filesystem>
#include <string>

// tobrine-cli records: the records database listed, or its chain checked.
namespace tobrine::cli {

struct RecordsOptions {
    std::filesystem::path database;  // empty: the default place
    std::string since;
    std::string serialNumber;
    bool json = false;
    bool csv = false;
    bool check = false;
};

int runRecords(const RecordsOptions& options);

}  // namespace tobrine::cli
