#pragma once

#include <nlohmann/json.hpp>

#include "records/checksums.h"

// Checksums as JSON: {"crc32": "1a2b3c4d", "sha256": "..."} per digest.
namespace tobrine::cli {

nlohmann::json digestJson(const records::Digest& digest);
// {"data": digest, "stored": digest or null}
nlohmann::json projectChecksumJson(const records::ProjectChecksums& project);
// {"file": digest, "projects": [{"number": N, "data": ..., "stored": ...}, ...]}
nlohmann::json checksumJson(const records::ProjectFileChecksums& checksums);

}  // namespace tobrine::cli
