#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "projects/list_figures.h"
#include "projects/project_record.h"

// The project list: the records in area order, their lines, the selection, the memory figures,
// the layout of the project area, and the rebuilding of the list from headers read back.
// It knows no widgets: a view reads lines() and usage(), and an observer hears of changes.
//
// Thread rules. The list has no lock; exactly one thread uses it at a time:
// - Normally the dialog's thread owns it.
// - While a device operation runs (from Start until the dialog sees the worker idle), the
//   dialog's project controls are disabled and the dialog's thread neither reads nor changes
//   the list, not even to redraw it. During Update and Verify the worker only reads records,
//   their images and verifyHeader(). During Get Data the worker is the only one that changes
//   the list (acceptHeader, appendReadBack, abandonReadBack).
// - The hand-over happens through the worker's suspend and resume (a mutex and condition
//   variable), which orders every change before the next owner's first access.
// - Observer calls run on the thread that made the change, so during Get Data they come from
//   the worker. They pass copies; a GUI posts those to its own thread and never calls back into
//   the list from there.
namespace tobrine::projects {

class ProjectListObserver {
  public:
    virtual ~ProjectListObserver() = default;
    // The whole list after a change (append, remove, clear, read back).
    virtual void linesChanged(const std::vector<ListEntry>& entries) = 0;
    virtual void usageChanged(const UsageFigures& figures) = 0;
    // The dialog's status line ("Removing selected project..." and "Ready" while removing).
    virtual void statusChanged(std::string_view text) = 0;
};

enum class AcceptStatus {
    Accepted,   // a project header: read its image and hand it to appendReadBack()
    NoProject,  // no project stored here: the list ends
    Failed,     // the reason was shown
};

struct AcceptResult {
    AcceptStatus status = AcceptStatus::Failed;
    bool moreFollow = false;        // false once the accepted project is the area's last
    std::uint32_t startOffset = 0;  // where the accepted project's image starts in the area
    std::uint32_t imageLength = 0;  // end offset - start offset
    std::uint32_t size = 0;         // 256 + data length + target block length
};

class ProjectList {
  public:
    explicit ProjectList(ProjectListObserver* observer = nullptr) : observer_(observer) {}

    void setObserver(ProjectListObserver* observer) { observer_ = observer; }
    ProjectListObserver* observer() const { return observer_; }
    // Tells the observer the current lines and figures (after it was detached for a batch).
    void refreshObserver() const;
    // From the connected device's information; shows the new memory figures.
    void setGeometry(const AreaGeometry& geometry);
    const AreaGeometry& geometry() const { return geometry_; }
    // The "Verbose" setting: 1 adds a message to a failed parse of a header read back.
    void setVerbose(int verbose) { verbose_ = verbose; }

    // Contents. References stay valid until the next change of the list.
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const ProjectRecord& record(std::size_t index) const { return records_.at(index); }
    std::span<const ProjectRecord> records() const { return records_; }
    int nextProjectNumber() const { return static_cast<int>(records_.size()) + 1; }
    std::uint32_t nextReadOffset() const { return nextReadOffset_; }

    // What a view shows.
    std::vector<ListEntry> lines() const;
    UsageFigures usage() const { return usageFigures(usedBytes_, geometry_.flashSizeMinusOne); }
    std::int64_t usedBytes() const { return usedBytes_; }
    // Whether a new project of this size still fits the flash (projectFits).
    bool fits(std::uint32_t projectSize) const;

    // The selected project (by position), if any. A view maps a child line to its project.
    void select(std::optional<std::size_t> index);
    std::optional<std::size_t> selection() const { return selection_; }

    // Appends a complete record at the tail: its lines, its used bytes, next number + 1. A new
    // project takes nextProjectNumber() as its number before it is appended.
    void append(ProjectRecord record);
    // Add's append: the new project goes behind the former tail, which stops being the last.
    void appendAdded(ProjectRecord record);
    // Removes the selected project and renumbers the ones behind it. False (with "Please select
    // project to remove!") without a selection; nothing happens on an empty list.
    bool removeSelected(common::MessageSink& sink);
    // Empties the list: next number 1, used bytes 0, next read offset 0.
    void clear();
    // Shows n as the used bytes; a negative n is reported and taken as 0.
    void setUsedBytes(std::int64_t n, common::MessageSink& sink);

    // Lays the records out into the project area (sector-aligned offsets, header version from
    // the firmware, last flag) and builds every project image. Stops at the first failure with
    // every image freed (the caller shows "Failed to update flash!"); an area larger than the
    // largest flash is such a failure, as no device could take it.
    bool layOut(common::MessageSink& sink);
    // Frees every image buffer, once the images are written to the device or a file.
    void releaseImages();

    // Get Data and Open: parses one header read back with the next project number as the
    // expected one. On Accepted the project waits until its image has been read:
    // appendReadBack() takes the image (at least size bytes, header area first), extracts the
    // data image and target block and appends the project; abandonReadBack() drops it when
    // reading fails. A header whose offsets and sizes cannot describe the project stored there
    // (start other than the next read offset, end below start, data or target block outside
    // the project, size beyond the largest flash) is refused as an invalid header, so no caller
    // allocates or reads for it.
    AcceptResult acceptHeader(std::span<const std::uint8_t> header, common::MessageSink& sink);
    bool appendReadBack(std::vector<std::uint8_t> image);
    void abandonReadBack() { pending_.reset(); }

    // Verify: whether the header read back for project number n matches the listed project at
    // position n with that number.
    bool verifyHeader(std::span<const std::uint8_t> header, int number,
                      common::MessageSink& sink) const;

  private:
    void notifyLines() const;
    void notifyUsage() const;
    void notifyStatus(std::string_view text) const;

    ProjectListObserver* observer_;
    AreaGeometry geometry_;
    int verbose_ = 0;
    std::vector<ProjectRecord> records_;
    std::optional<ProjectRecord> pending_;  // accepted, image not yet read
    std::optional<std::size_t> selection_;
    std::int64_t usedBytes_ = 0;
    std::uint32_t nextReadOffset_ = 0;
};

}  // namespace tobrine::projects
