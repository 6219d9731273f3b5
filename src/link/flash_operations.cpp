// The flash operations of the worker: Erase all, Update, Verify and Get Data, one step per call.
#include <algorithm>
#include <cstring>
#include <new>

#include "common/format.h"
#include "common/translate.h"
#include "link/worker.h"
#include "projects/project_record.h"

namespace tobrine::link {

using common::StringId;

namespace {

// The size of a project header area. Verify and Get Data read it first on its own, and Verify's
// compare starts after it.
constexpr auto kHeaderBytes = static_cast<std::uint32_t>(projects::kHeaderAreaSize);
// Compare failures of one chunk tolerated before the operation gives up on the sixth.
constexpr int kCompareRetries = 5;

}  // namespace

// Erases every sector from the one holding first through the one holding last, in the order
// flash_.sectors() lists them. It stops after the sector that holds last, or at the end of the
// list if no sector does. A failed sector erase returns its code at once, leaving the earlier
// sectors erased.
result::Code DeviceWorker::eraseArea(std::uint32_t first, std::uint32_t last) {
    // A sector mask of 0 is taken as 1, so the division below never divides by zero.
    const std::uint32_t mask = deviceInfo_.sectorMask == 0 ? 1 : deviceInfo_.sectorMask;
    // This is the progress added per erased sector. For a span of 0x3FFFF bytes and a mask of
    // 0xFFF: 0x3FFFF / 0xFFF = 64, 64 / 100 = 0, plus 1 gives 1.
    const std::uint32_t stepAdvance = (((last - first) / mask) / 100) + 1;
    bool erasing = false;
    for (const Sector& sector : flash_.sectors()) {
        // Sectors are skipped until one contains first; from then on erasing stays on for every
        // following sector.
        if (!erasing && !(sector.first <= first && first <= sector.last)) continue;
        erasing = true;
        const result::Code code = flash_.eraseSector(sector.first);
        if (!result::succeeded(code)) return code;
        advance(stepAdvance);
        if (sector.first <= last && last <= sector.last) break;
    }
    return result::kSuccess;
}

// Keeps the code in failure_ for the caller, and shows the failure's status either with the code
// appended or alone, as withCode says.
void DeviceWorker::fail(FailureStatus failed, result::Code code) {
    failure_ = code;
    if (failed.withCode)
        statusCode(failed.id, code);
    else
        status(failed.id);
}

// The Verbose = 1 text of a failed transfer: where and how much; with totals, the bytes done
// (none: a failed transfer leaves nothing usable) and the bytes asked for.
std::string DeviceWorker::transferText(const char* what, std::uint32_t address,
                                       std::uint32_t length) const {
    // The callers mark their texts for translation in this context.
    const std::string shown = common::translate("FlashOperations", what);
    if (texts_.transferTotals)
        return common::format("%s (off:%lX,len:%lX,total:%lX)", shown.c_str(),
                              static_cast<unsigned long>(address), 0UL,
                              static_cast<unsigned long>(length));
    return common::format("%s (off:%lX,len:%lX)", shown.c_str(),
                          static_cast<unsigned long>(address), static_cast<unsigned long>(length));
}

result::Code DeviceWorker::readChunk(std::uint32_t length) {
    // A read above chunk_ is refused, because the fill below clears the buffer only up to chunk_ +
    // 1 bytes.
    if (length > chunk_) {
        verbose(1, common::translatePattern("FlashOperations",
                                            "Internal Error: Read data size is too big (%d bytes)!")
                       .fill(static_cast<int>(length)));
        return result::kWorkerReadTooLarge;
    }
    // Cleared before each read, so bytes after length hold zeros rather than an earlier chunk's
    // data.
    std::fill_n(data_.begin(), chunk_ + 1, 0);
    // The address is the project's start in flash plus the position reached in its image.
    const result::Code code = flash_.read(base_ + offset_, {data_.data(), length});
    if (!result::succeeded(code))
        verbose(1, transferText(TOBRINE_TRANSLATE_NOOP("FlashOperations", "Failed to Read data"),
                                base_ + offset_, length));
    return code;
}

result::Code DeviceWorker::compareChunk() {
    // The last chunk may be short: with chunk_ 256, length_ 1000 and offset_ 768, only 232 bytes
    // are compared.
    const std::uint32_t length = std::min(chunk_, length_ - offset_);
    const result::Code read = readChunk(length);
    if (!result::succeeded(read)) return read;
    const auto expected = source_.subspan(offset_, length);
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), data_.begin());
    if (mismatch.first == expected.end()) return result::kSuccess;

    const auto index = static_cast<std::uint32_t>(mismatch.first - expected.begin());
    // Records the project number, the flash address and image offset of the first differing byte,
    // the expected byte and the byte read. compareStep reports it only when it gives up.
    difference_ = {counter_ + 1, base_ + offset_ + index, offset_ + index, *mismatch.first,
                   data_[index]};
    verbose(1, common::translatePattern("FlashOperations",
                                        "Failed to Compare (off:%lX,len:%lX,total:%lX)")
                   .fill(static_cast<unsigned long>(offset_), static_cast<unsigned long>(length),
                         static_cast<unsigned long>(length_)));
    // At verbose level 2, the differing byte is read once more on its own. The log then shows the
    // first read, this second read and the expected byte side by side.
    if (settings_.verbose == 2) {
        std::uint8_t again = 0;
        flash_.read(base_ + offset_ + index, {&again, 1});
        verbose(2, common::translatePattern(
                       "FlashOperations",
                       "Failed to compary offset %lX (%lX:%lX:%lX), hdr_len=%X, total_len=%lX "
                       "(%02X:%02X:%02X)")
                       .fill(static_cast<unsigned long>(offset_) + index,
                             static_cast<unsigned long>(base_), static_cast<unsigned long>(offset_),
                             static_cast<unsigned long>(index), kHeaderBytes,
                             static_cast<unsigned long>(length_), data_[index], again,
                             *mismatch.first));
    }
    return result::kWorkerCompareFailed;
}

// One verify turn of Update and Verify: compares the chunk at offset and moves on, or goes to
// the next project after the last chunk. A failed compare is tried again on the next turn, up to
// the sixth failure of the same chunk.
template <typename Step>
DeviceWorker::StepResult DeviceWorker::compareStep(FailureStatus failed, Step& cursor,
                                                   Step nextProject) {
    // offset_ is already at length_ on entry when nothing is left to compare. For example,
    // Verify's compare starts at kHeaderBytes, so an image of exactly that length skips straight
    // to the next project.
    if (offset_ < length_) {
        const result::Code code = compareChunk();
        if (!result::succeeded(code)) {
            // The step runs again for the same chunk; the bar stays where it is.
            if (retry_ < kCompareRetries) {
                ++retry_;
                return StepResult::Continue;
            }
            // Only a real mismatch is reported through compareFailed; a read failure fails with
            // its own code and no difference.
            if (code == result::kWorkerCompareFailed) events_.compareFailed(difference_);
            fail(failed, code);
            return StepResult::Failed;
        }
        const std::uint32_t count = std::min(chunk_, length_ - offset_);
        offset_ += count;
        advance(count);
        transferred(count);
        // A chunk that compares resets the count, so each chunk gets its own five retries.
        retry_ = 0;
    }
    if (offset_ >= length_) {  // also a project of exactly its header
        // counter_ is the project number less one, and current_ is the index in the project list.
        // Both advance together so that the next project's number check and record lookup agree.
        ++counter_;
        ++current_;
        cursor = nextProject;
    }
    return StepResult::Continue;
}

void DeviceWorker::beginTransfer() {
    // Counts the projects in use, stopping at the first record whose inUse is not 1, and sums the
    // bytes each operation will move. Update counts each image twice (programmed and read back);
    // Verify counts each image without its header. Two images of 0x1000 and 0x800 bytes give an
    // Update total of 0x3000.
    transfer_ = {};
    transferPermille_ = -1;
    difference_ = {};
    // Update programs and reads back each image; Verify reads it back after its header; Erase
    // all reads the whole flash back. Get Data and the firmware update don't know beforehand.
    for (std::size_t i = 0; i < projects_.size(); ++i) {
        const auto& record = projects_.record(i);
        if (record.inUse != 1) break;
        // A negative image length counts as 0 bytes.
        const auto length =
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, record.imageLength()));
        ++transfer_.projects;
        if (operation_ == Operation::Update) transfer_.total += 2 * length;
        if (operation_ == Operation::Verify && length > kHeaderBytes)
            transfer_.total += length - kHeaderBytes;
    }
    if (operation_ == Operation::EraseAll)
        transfer_.total = std::uint64_t{deviceInfo_.flashSizeMinusOne} + 1;
    // Only Update and Verify report a project count; the loop's count is dropped for the other
    // operations.
    if (operation_ != Operation::Update && operation_ != Operation::Verify) transfer_.projects = 0;
}

DeviceWorker::StepResult DeviceWorker::stepEraseAll() {
    using Step = EraseAllStep;
    // Each call runs one step and returns Continue to be called again, Completed when the
    // operation is done, or Failed. steps_.eraseAll keeps the place between calls.
    switch (steps_.eraseAll) {
        case Step::Start:
            steps_.eraseAll = Step::Erase;
            return StepResult::Continue;
        case Step::Erase: {
            transferPhase(TransferPhase::Erase);
            // The erase bar has 100 units, and one is added once the erase command returns.
            setTotal(100);
            status(StringId::Erasing);
            const result::Code code = flash_.eraseAll();
            if (!result::succeeded(code)) {
                fail(texts_.eraseCommand, code);
                return StepResult::Failed;
            }
            advance(1);
            status(StringId::EraseInProgress);
            steps_.eraseAll = Step::PrepareCheck;
            return StepResult::Continue;
        }
        case Step::PrepareCheck:
            transferPhase(TransferPhase::Check);
            // The check reads the whole flash from address 0, so base_ and offset_ start at 0.
            offset_ = 0;
            base_ = 0;
            steps_.eraseAll = Step::Check;
            return StepResult::Continue;
        case Step::Check: {
            // Up to and including the last byte of the flash (flashSizeMinusOne is its address).
            const std::uint64_t end = std::uint64_t{deviceInfo_.flashSizeMinusOne} + 1;
            // Computed in 64 bits like end; the last chunk is cut at the end of the flash.
            const auto count =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk_, end - offset_));
            // Read directly: this check reports a failed read with its own message, once.
            std::fill_n(data_.begin(), chunk_ + 1, 0);
            result::Code code = flash_.read(offset_, {data_.data(), count});
            if (result::succeeded(code)) {
                // Erased flash reads as 0xFF. The first other byte is reported with its address,
                // which is offset_ plus its place in the chunk.
                const auto bad = std::find_if(data_.begin(), data_.begin() + count,
                                              [](std::uint8_t b) { return b != 0xFF; });
                if (bad != data_.begin() + count) {
                    verbose(1,
                            common::translatePattern(
                                "FlashOperations", "Flash erase verification failed (off=%lX:%02X)")
                                .fill(static_cast<unsigned long>(offset_ + (bad - data_.begin())),
                                      *bad));
                    code = result::kWorkerEraseVerifyFailed;
                }
            } else {
                verbose(1, transferText(TOBRINE_TRANSLATE_NOOP("FlashOperations", "Failed to Read"),
                                        offset_, count));
            }
            if (!result::succeeded(code)) {
                fail(texts_.eraseVerify, code);
                return StepResult::Failed;
            }
            offset_ += count;
            // The bar goes back to 0 with each chunk and stays there through the check; the
            // transfer figures count the bytes checked.
            setTotal(count);
            transferred(count);
            // Completed once offset_ reaches the end; until then the step stays at Check.
            if (offset_ >= end) {
                status(StringId::EraseSucceeded);
                return StepResult::Completed;
            }
            return StepResult::Continue;  // the same step again for the next chunk
        }
    }
    // Reached only with a step value outside the enumerators.
    return StepResult::Failed;
}

DeviceWorker::StepResult DeviceWorker::stepUpdate() {
    using Step = UpdateStep;
    switch (steps_.update) {
        case Step::Start:
            steps_.update = Step::NextProject;
            return StepResult::Continue;
        case Step::NextProject: {
            // The list ends at its size or at the first record not in use. Reaching it means every
            // earlier project was programmed and read back.
            if (current_ >= projects_.size() || projects_.record(current_).inUse != 1) {
                status(StringId::ProgrammingSucceeded);
                return StepResult::Completed;
            }
            const projects::ProjectRecord& record = projects_.record(current_);
            // Project numbers must run 1, 2, 3 in list order; counter_ + 1 is the number expected
            // next.
            if (record.number != counter_ + 1) {
                verbose(1, common::translatePattern("FlashOperations", "Internal Error (%d:%d)")
                               .fill(int{record.number}, counter_ + 1));
                fail(texts_.update, result::kWorkerProjectNumberMismatch);
                return StepResult::Failed;
            }
            offset_ = 0;
            base_ = static_cast<std::uint32_t>(record.startOffset);
            const std::int64_t length = record.imageLength();
            // An image shorter than its area would be read past its end: refused like no image.
            if (!record.hasImage() || length <= 0 ||
                record.imageBuffer.size() < static_cast<std::uint64_t>(length)) {
                verbose(1, common::translatePattern("FlashOperations",
                                                    "Internal Error (data:%p,len:%d)")
                               .fill(static_cast<const void*>(record.imageBuffer.data()),
                                     static_cast<int>(length)));
                fail(texts_.update, result::kWorkerNoImage);
                return StepResult::Failed;
            }
            // The narrowed length is the bound for every chunk and for the erased range.
            length_ = static_cast<std::uint32_t>(length);
            source_ = std::span<const std::uint8_t>(record.imageBuffer).first(length_);
            steps_.update = Step::Erase;
            return StepResult::Continue;
        }
        case Step::Erase: {
            transferPhase(TransferPhase::Erase);
            setTotal(100);
            status(StringId::Erasing);
            // length_ is at least 1 here, so the last address can't underflow: base 0x10000 and
            // length 0x2000 erase the sectors covering 0x10000 through 0x11FFF.
            const result::Code code = eraseArea(base_, base_ + length_ - 1);
            if (!result::succeeded(code)) {
                fail(texts_.update, code);
                return StepResult::Failed;
            }
            advance(1);
            status(StringId::EraseInProgress);
            steps_.update = Step::Erased;
            return StepResult::Continue;
        }
        case Step::Erased:
            transferPhase(TransferPhase::Program);
            // The erase bar fills up, then the programming bar starts over at 0.
            advance(1);
            advance(100);
            statusNumber(StringId::ProgramProject, counter_ + 1);
            setTotal(length_);
            advance(1);
            steps_.update = Step::Program;
            return StepResult::Continue;
        case Step::Program: {
            // The last chunk may be shorter than chunk_; source_ was cut to length_, so the
            // subspan stays inside the image.
            const std::uint32_t count = std::min(chunk_, length_ - offset_);
            const result::Code code =
                flash_.program(base_ + offset_, source_.subspan(offset_, count));
            if (!result::succeeded(code)) {
                verbose(1,
                        transferText(TOBRINE_TRANSLATE_NOOP("FlashOperations", "Failed to Program"),
                                     base_ + offset_, count));
                fail(texts_.update, code);
                return StepResult::Failed;
            }
            offset_ += count;
            advance(count);
            transferred(count);
            // The same step again for each chunk until the image is sent.
            if (offset_ >= length_) steps_.update = Step::Programmed;
            return StepResult::Continue;
        }
        case Step::Programmed:
            // Update reads the whole image back with Verify's compare turns, its header included,
            // on a bar that starts over for it.
            transferPhase(TransferPhase::Verify);
            offset_ = 0;
            statusNumber(StringId::VerifyingProject, counter_ + 1);
            setTotal(length_);
            advance(1);
            // Each image's read-back starts with no failures counted.
            retry_ = 0;
            steps_.update = Step::Verify;
            return StepResult::Continue;
        case Step::Verify:
            // On the last chunk, compareStep moves steps_.update back to NextProject and advances
            // counter_ and current_.
            return compareStep(texts_.update, steps_.update, Step::NextProject);
    }
    return StepResult::Failed;
}

DeviceWorker::StepResult DeviceWorker::stepVerify() {
    using Step = VerifyStep;
    switch (steps_.verify) {
        case Step::Start:
            // Verify starts at the first project in the list.
            base_ = 0;
            current_ = 0;
            offset_ = 0;
            steps_.verify = Step::NextProject;
            return StepResult::Continue;
        case Step::NextProject: {
            if (current_ >= projects_.size() || projects_.record(current_).inUse != 1) {
                status(StringId::VerificationSucceeded);
                return StepResult::Completed;
            }
            const projects::ProjectRecord& record = projects_.record(current_);
            base_ = static_cast<std::uint32_t>(record.startOffset);
            offset_ = 0;
            transferPhase(TransferPhase::Verify);
            statusNumber(StringId::VerifyingProject, counter_ + 1);
            setTotal(kHeaderBytes);
            advance(1);
            // The header is read on its own and checked by verifyHeader against the project number
            // expected next.
            const result::Code read = readChunk(kHeaderBytes);
            if (!result::succeeded(read) ||
                !projects_.verifyHeader({data_.data(), kHeaderBytes}, counter_ + 1, sink_)) {
                // A read failure keeps its own code; a header that reads but doesn't match counts
                // as a compare failure.
                failure_ = result::succeeded(read) ? result::kWorkerCompareFailed : read;
                status(StringId::FailedToVerify);
                return StepResult::Failed;
            }
            // A project without an image completes the whole operation here, with the header as
            // the only thing checked.
            if (!record.hasImage()) {
                status(StringId::VerificationSucceeded);
                return StepResult::Completed;
            }
            const std::int64_t length = record.imageLength();
            // The image must at least hold its header, and the buffer must hold the full length so
            // that source_ below stays inside it.
            if (length < kHeaderBytes ||
                record.imageBuffer.size() < static_cast<std::uint64_t>(length)) {
                failure_ = result::kWorkerNoImage;
                status(StringId::FailedToVerify);
                return StepResult::Failed;
            }
            // The compare starts after the header, since verifyHeader has already checked those
            // bytes.
            offset_ = kHeaderBytes;
            length_ = static_cast<std::uint32_t>(length);
            source_ = std::span<const std::uint8_t>(record.imageBuffer).first(length_);
            // The header checked, the bar starts over for the whole image.
            statusNumber(StringId::VerifyingProject, counter_ + 1);
            setTotal(length_);
            advance(1);
            retry_ = 0;
            steps_.verify = Step::Compare;
            return StepResult::Continue;
        }
        case Step::Compare:
            // Verify's failures show FailedToVerify without a code.
            return compareStep({StringId::FailedToVerify, false}, steps_.verify, Step::NextProject);
    }
    return StepResult::Failed;
}

// Returns an empty string when the accepted header's place is sound, or else the message for the
// first fault found.
std::string DeviceWorker::placementProblem(const projects::AcceptResult& accepted) const {
    // allocatedUpTo_ is one past the last byte the previous project takes, which is why the
    // message shows it less one.
    const int number = counter_ + 1;
    // A header inside the sectors of the project before it would make the same flash two
    // projects (thousands of them, one every header area), counted over and over as used.
    if (accepted.startOffset < allocatedUpTo_)
        return common::translatePattern("FlashOperations",
                                        "The header of project %d at 0x%08X lies inside project "
                                        "%d, which takes the flash up "
                                        "to 0x%08X: the device's project area is damaged")
            .fill(number, accepted.startOffset, number - 1,
                  static_cast<unsigned>(allocatedUpTo_ - 1));
    // Computed in 64 bits, so a start of 0xFFFFF000 and a length of 0x2000 give 0x100000FFF rather
    // than wrapping round.
    const std::uint64_t last = std::uint64_t{accepted.startOffset} + accepted.imageLength - 1;
    // A flashSizeMinusOne of 0 skips the end-of-flash check.
    if (deviceInfo_.flashSizeMinusOne != 0 && last > deviceInfo_.flashSizeMinusOne)
        return common::translatePattern(
                   "FlashOperations",
                   "Project %d at 0x%08X to 0x%08llX lies past the end of the flash (0x%08X): the "
                   "device's project area is damaged")
            .fill(number, accepted.startOffset, static_cast<unsigned long long>(last),
                  deviceInfo_.flashSizeMinusOne);
    return {};
}

DeviceWorker::StepResult DeviceWorker::stepGetData() {
    using Step = GetDataStep;
    switch (steps_.getData) {
        case Step::Start:
            base_ = 0;
            offset_ = 0;
            // With allocatedUpTo_ at 0, the first header passes the overlap check wherever it
            // lies.
            allocatedUpTo_ = 0;
            steps_.getData = Step::Header;
            return StepResult::Continue;
        case Step::Header: {
            offset_ = 0;
            transferPhase(TransferPhase::Read);
            statusNumber(StringId::ReadingProject, counter_ + 1);
            setTotal(kHeaderBytes);
            advance(1);
            // Each header is read at base_, which is 0 for the first project and the previous
            // image's end after that.
            const result::Code read = readChunk(kHeaderBytes);
            if (!result::succeeded(read)) {
                statusCode(StringId::GetDataCommandFailed, read);
                return StepResult::Failed;
            }
            // Erased flash holds no project: no header to parse, the list ends here.
            const bool erased = std::all_of(data_.begin(), data_.begin() + kHeaderBytes,
                                            [](std::uint8_t b) { return b == 0xFF; });
            const projects::AcceptResult accepted =
                erased ? projects::AcceptResult{projects::AcceptStatus::NoProject}
                       : projects_.acceptHeader({data_.data(), kHeaderBytes}, sink_);
            // A project image shorter than its own header can't be read back.
            if (accepted.status == projects::AcceptStatus::Failed ||
                (accepted.status == projects::AcceptStatus::Accepted &&
                 accepted.imageLength < kHeaderBytes)) {
                projects_.abandonReadBack();
                statusCode(StringId::GetDataCommandFailed, result::kWorkerHeaderParseFailed);
                return StepResult::Failed;
            }
            if (accepted.status == projects::AcceptStatus::NoProject) {
                // Erased flash or an empty header ends the list. The step returns Failed while
                // showing GetDataFinished, and unusedHeader_ records that it was the end of the
                // list.
                unusedHeader_ = true;
                status(StringId::GetDataFinished);
                return StepResult::Failed;
            }
            if (const std::string problem = placementProblem(accepted); !problem.empty()) {
                projects_.abandonReadBack();
                sink_.error(problem);
                statusCode(StringId::GetDataCommandFailed, result::kWorkerHeaderParseFailed);
                return StepResult::Failed;
            }
            // Sets the bound for the next project: its start plus its size rounded with the sector
            // mask, plus one.
            allocatedUpTo_ = std::uint64_t{accepted.startOffset} +
                             projects::roundedSize(accepted.size, deviceInfo_.sectorMask) + 1;
            offset_ = kHeaderBytes;
            base_ = accepted.startOffset;
            length_ = accepted.imageLength;
            moreFollow_ = accepted.moreFollow;
            try {
                // One byte more than the image, filled with 0xFF. A failed allocation abandons the
                // read-back instead of letting bad_alloc escape.
                image_.assign(std::size_t{length_} + 1, 0xFF);
            } catch (const std::bad_alloc&) {
                projects_.abandonReadBack();
                statusCode(StringId::GetDataCommandFailed, result::kWorkerImageAllocFailed);
                return StepResult::Failed;
            }
            // The header already read becomes the image's first bytes, so the reading resumes at
            // offset kHeaderBytes.
            std::copy_n(data_.begin(), kHeaderBytes, image_.begin());
            setTotal(length_);
            advance(1);
            steps_.getData = Step::Image;
            return StepResult::Continue;
        }
        case Step::Image: {
            if (offset_ < length_) {
                const std::uint32_t count = std::min(chunk_, length_ - offset_);
                const result::Code code = readChunk(count);
                if (!result::succeeded(code)) {
                    projects_.abandonReadBack();
                    image_ = {};
                    statusCode(StringId::GetDataCommandFailed, code);
                    return StepResult::Failed;
                }
                // Each chunk is copied to its offset in the image, after the header.
                std::copy_n(data_.begin(), count, image_.begin() + offset_);
                offset_ += count;
                advance(count);
                transferred(count);
                if (offset_ < length_) return StepResult::Continue;  // again for the next chunk
            }
            // Saved before the append, because the next project's header is read where this image
            // ends.
            const std::uint32_t end = base_ + length_;
            // std::exchange leaves image_ empty, whether appendReadBack accepts the image or not.
            if (!projects_.appendReadBack(std::exchange(image_, {}))) {
                statusCode(StringId::GetDataCommandFailed, result::kWorkerImageSplitFailed);
                return StepResult::Failed;
            }
            // The bar goes back to 0 for the next project (and stays there at the end).
            setTotal(length_);
            // moreFollow_ comes from the accepted header; without it, this project is the last one
            // read.
            if (!moreFollow_) {
                status(StringId::GetDataFinished);
                return StepResult::Completed;
            }
            ++counter_;
            base_ = end;
            steps_.getData = Step::Header;
            return StepResult::Continue;
        }
    }
    return StepResult::Failed;
}

}  // namespace tobrine::link
