#include "cli/project_sources.h"

#include "cli/device_connection.h"
#include "common/format.h"
#include "projects/project_file.h"

namespace tobrine::cli {

namespace {

std::vector<projects::ProjectRecord> withoutImages(std::span<const projects::ProjectRecord> list) {
    std::vector<projects::ProjectRecord> records(list.begin(), list.end());
    for (auto& record : records) record.imageBuffer = {};
    return records;
}

}  // namespace

std::optional<std::vector<projects::ProjectRecord>> projectsOfFile(
    const std::filesystem::path& path, common::MessageSink& sink) {
    projects::ProjectList list;
    if (!projects::openProjectFile(path, list, sink)) return std::nullopt;
    return withoutImages(list.records());
}

std::optional<std::vector<projects::ProjectRecord>> projectsOnDevice(DeviceConnection& device) {
    const auto outcome = device.run(device.session().getData());
    // Get Data ends without success where the list ends on a header not in use (an erased
    // area among them): that is the end of what the device holds.
    if (!outcome || (!outcome->done && !outcome->endedOnUnusedHeader)) {
        device.reportFailure();
        return std::nullopt;
    }
    return withoutImages(device.session().projects().records());
}

std::string projectLabel(const projects::ProjectRecord& record) {
    std::string label = common::format("project %d", record.number);
    if (!record.description.empty()) label += " (" + record.description.text() + ")";
    return label;
}

}  // namespace tobrine::cli
