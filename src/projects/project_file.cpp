#include "projects/project_file.h"

#include <array>
#include <istream>
#include <new>
#include <sstream>
#include <string>

#include "common/byte_order.h"
#include "common/fd_input_buffer.h"
#include "common/file_io.h"
#include "common/translate.h"

namespace tobrine::projects {
namespace {

constexpr const char* kOpenFailed =
    TOBRINE_TRANSLATE_NOOP("ProjectFile", "Failed to open Marrowpine project file");
constexpr const char* kHeaderFailed =
    TOBRINE_TRANSLATE_NOOP("ProjectFile", "Failed to read Marrowpine project header!");
// The smallest file that can hold one project: the file header and a header area.
constexpr std::uint64_t kSmallestFile = 275;

// Keeps the observer out of a bulk read, so a file of many small projects does not redraw the
// whole list once per project; the observer hears the outcome once, however reading ends.
class ObserverHold {
  public:
    explicit ObserverHold(ProjectList& list) : list_(list), observer_(list.observer()) {
        list_.setObserver(nullptr);
    }
    ~ObserverHold() {
        list_.setObserver(observer_);
        list_.refreshObserver();
    }
    ObserverHold(const ObserverHold&) = delete;
    ObserverHold& operator=(const ObserverHold&) = delete;

  private:
    ProjectList& list_;
    ProjectListObserver* observer_;
};

bool readAt(std::istream& in, std::uint64_t position, std::uint8_t* into, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(position));
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return in && static_cast<std::size_t>(in.gcount()) == count;
}

}  // namespace

std::vector<std::uint8_t> projectFileBytes(const ProjectList& list) {
    std::size_t total = kProjectFileHeaderSize;
    for (const auto& record : list.records()) total += record.size;
    std::vector<std::uint8_t> bytes(kProjectFileHeaderSize, 0);
    bytes.reserve(total);
    common::putLe16(bytes.data(), kProjectFileMark);
    common::putLe32(bytes.data() + 4, kProjectFileHeaderSize);
    for (const auto& record : list.records()) {
        const auto image = record.imageBuffer.begin();
        bytes.insert(bytes.end(), image, image + record.size);
    }
    return bytes;
}

SaveResult saveProjectFile(const std::filesystem::path& path, ProjectList& list,
                           common::MessageSink& sink) {
    if (list.empty()) {
        sink.error(common::translate(
            "ProjectFile",
            "Marrowpine project list is empty!\nPlease create at least one project before using "
            "Save command!"));
        return SaveResult::Failed;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        !sink.ask(common::translate("ProjectFile", kOverwriteQuestion))) {
        return SaveResult::Declined;
    }
    return writeProjectFile(path, list, sink) ? SaveResult::Saved : SaveResult::Failed;
}

bool writeProjectFile(const std::filesystem::path& path, ProjectList& list,
                      common::MessageSink& sink) {
    if (!list.layOut(sink)) {
        sink.error(common::translate("ProjectFile", "Failed to update flash!"));
        return false;
    }
    bool written = false;
    try {
        written = common::writeFileAtomically(path, projectFileBytes(list));
    } catch (const std::bad_alloc&) {
        written = false;
    }
    list.releaseImages();
    if (!written) {
        sink.error(common::translate("ProjectFile", kOpenFailed));
        return false;
    }
    return true;
}

bool openProjectFile(const std::filesystem::path& path, ProjectList& list,
                     common::MessageSink& sink) {
    // Regular files only, checked on the descriptor that is then read: a FIFO would block the
    // open, a device may never end, and a name swapped after a check by name would slip by.
    const int fd = common::openRegularFile(path);
    if (fd < 0) {
        sink.error(common::translate("ProjectFile", kOpenFailed));
        return false;
    }
    common::FdInputBuffer buffer(fd);
    std::istream in(&buffer);
    return readProjectFile(in, list, sink);
}

std::optional<std::vector<std::uint8_t>> openProjectFileBytes(const std::filesystem::path& path,
                                                              ProjectList& list,
                                                              common::MessageSink& sink) {
    // Regular files only, read once: the projects and their checksums come from the same bytes.
    auto bytes = common::readFile(path, nullptr, 2 * kLargestFlashSize);
    if (!bytes) {
        sink.error(common::translate("ProjectFile", kOpenFailed));
        return std::nullopt;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    if (!readProjectFile(in, list, sink)) return std::nullopt;
    return bytes;
}

bool readProjectFile(std::istream& in, ProjectList& list, common::MessageSink& sink) {
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) {
        sink.error(common::translate("ProjectFile", kOpenFailed));
        return false;
    }
    const auto length = static_cast<std::uint64_t>(end);
    // The file header's contents are not checked: only its length.
    if (length <= kSmallestFile) {
        sink.error(common::translate("ProjectFile", "Invalid Marrowpine project file format!"));
        return false;
    }

    const ObserverHold hold(list);
    list.clear();
    list.setUsedBytes(0, sink);
    std::uint64_t position = kProjectFileHeaderSize;
    // Counts the file header too, so reading stops once fewer than a header area's worth of
    // bytes follow the last project.
    std::uint64_t remaining = length;
    std::array<std::uint8_t, kHeaderAreaSize> header{};
    while (remaining > kHeaderAreaSize) {
        if (!readAt(in, position, header.data(), header.size())) {
            sink.error(common::translate("ProjectFile", kHeaderFailed));
            return false;
        }
        const AcceptResult accepted = list.acceptHeader(header, sink);
        if (accepted.status == AcceptStatus::NoProject) break;
        if (accepted.status == AcceptStatus::Failed || accepted.size > length - position) {
            list.abandonReadBack();
            sink.error(common::translate("ProjectFile", kHeaderFailed));
            return false;
        }
        // One byte more than the project, as the device read-back does; all of it from the file.
        std::vector<std::uint8_t> image(std::size_t{accepted.size} + 1, 0xFF);
        if (!readAt(in, position, image.data(), accepted.size) ||
            !list.appendReadBack(std::move(image))) {
            list.abandonReadBack();
            sink.error(common::translate("ProjectFile", kHeaderFailed));
            return false;
        }
        position += accepted.size;
        remaining -= accepted.size;
    }
    return true;
}

}  // namespace tobrine::projects
