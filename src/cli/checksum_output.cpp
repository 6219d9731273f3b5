/*
 * Turns the checksum records into the JSON the command line prints: one digest, a project's data
 * with its optional stored digest, and a whole file with a numbered entry per project.
 */
#include "cli/checksum_output.h"

namespace tobrine::cli {

nlohmann::json digestJson(const records::Digest& digest) {
    return {{"crc32", records::crcText(digest.crc32)}, {"sha256", digest.sha256}};
}

nlohmann::json projectChecksumJson(const records::ProjectChecksums& project) {
    return {{"data", digestJson(project.data)},
            {"stored", project.stored ? digestJson(*project.stored) : nlohmann::json()}};
}

nlohmann::json checksumJson(const records::ProjectFileChecksums& checksums) {
    nlohmann::json projects = nlohmann::json::array();
    for (const auto& p : checksums.projects) {
        nlohmann::json one = projectChecksumJson(p);
        one["number"] = p.number;
        projects.push_back(std::move(one));
    }
    return {{"file", digestJson(checksums.file)}, {"projects", std::move(projects)}};
}

}  // namespace tobrine::cli
