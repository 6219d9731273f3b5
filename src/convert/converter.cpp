/*
 * Turns a data file into a project's data buffer, taking a path chosen by the file type and the
 * target. Microchip HEX is normalised into text, XSVF and JBC files are loaded whole, and SVF goes
 * to the caller's translator. Block formats run their reader twice through runPass: once with an
 * empty span to size the image, then into a buffer of that size. Every failure passes through
 * failure(), which empties the data and file name and sets the status.
 */
#include "convert/converter.h"

#include <new>
#include <span>

#include "common/file_io.h"
#include "common/format.h"
#include "common/translate.h"
#include "convert/binary_reader.h"
#include "convert/data_file.h"
#include "convert/intel_hex_reader.h"
#include "convert/jbc_loader.h"
#include "convert/messages.h"
#include "convert/microchip_normaliser.h"
#include "convert/raw_loader.h"
#include "convert/srecord_reader.h"
#include "convert/tbin_reader.h"

namespace tobrine::convert {

namespace {

// One pass of a block format's converter: sizing when out is empty, filling otherwise.
std::size_t runPass(FileType type, const std::filesystem::path& path, std::span<std::uint8_t> out,
                    common::MessageSink& sink) {
    // The writer wraps out. With an empty span it stores nothing, but the reader still returns the
    // size the image needs, and the sizing pass relies on that.
    return runReaderPass(path, sink, [&](ByteStream& in) -> std::size_t {
        ImageWriter writer(out);
        switch (type) {
            case FileType::IntelHex:
            case FileType::A43:
                return readIntelHexBlocks(in, writer, sink);
            case FileType::SRecord:
                return readSRecordBlocks(in, writer, sink);
            case FileType::Binary:
            case FileType::Rbf:
                return readBinaryImage(in, writer, false);
            case FileType::Rpd:
                return readBinaryImage(in, writer, true);
            case FileType::Tbin:
                return readTbinImage(in, writer, sink, path.string());
            // Types without a block reader give 0, which convertDataFile treats as no data.
            case FileType::Unknown:
            case FileType::Svf:
            case FileType::Xsvf:
            case FileType::Jbc:
                return 0;
        }
        return 0;
    });
}

// Binary-like files become a data buffer at least as large as the file.
bool bufferAtLeastFileSize(FileType type) {
    switch (type) {
        case FileType::Binary:
        case FileType::Rbf:
        case FileType::Rpd:
        case FileType::Xsvf:
        case FileType::Jbc:
        case FileType::Tbin:
            return true;
        default:
            return false;
    }
}

bool tooLarge(std::uint64_t size, std::uint64_t limit, common::MessageSink& sink) {
    // A limit of 0 means no limit. Otherwise the error is shown here, so callers only have to
    // return the failure.
    if (limit == 0 || size <= limit) return false;
    sink.error(common::translate("Convert", text::kDataFileTooBig));
    return true;
}

// Frees the buffer's memory as well as emptying it, since a failed conversion may already hold a
// large image. The type and check inputs are kept.
ConversionResult failure(ConversionResult result, result::Code status) {
    result.status = status;
    result.data.clear();
    result.data.shrink_to_fit();
    result.fileName.clear();
    return result;
}

}  // namespace

ConversionResult convertDataFile(const ConversionRequest& request, common::MessageSink& sink) {
    ConversionResult result;
    result.type = fileTypeOf(request.dataFile);
    result.check = request.check;
    const bool hasTarget = request.target.has_value();
    const targets::Family family = hasTarget ? request.target->family : targets::Family{};
    const auto& path = request.dataFile;

    // The size is checked before reading only for types whose buffer is at least as large as the
    // file, since a file over the limit cannot fit. Block formats are checked later against their
    // computed size. If the file size cannot be read, this check is skipped.
    if (request.sizeLimit != 0 && bufferAtLeastFileSize(result.type)) {
        std::error_code ec;
        const auto fileSize = std::filesystem::file_size(path, ec);
        if (!ec && tooLarge(fileSize, request.sizeLimit, sink))
            return failure(std::move(result), result::kConvertImageCheckFailed);
    }

    // HEX for a Microchip target is not turned into blocks. It is normalised into text, which
    // becomes the data as it stands, and no image check runs on it.
    if (result.type == FileType::IntelHex && hasTarget && family == targets::Family::Microchip) {
        auto microchip = normaliseMicrochipHex(path, request.deviceGroup, request.verbosity, sink);
        if (microchip.status != result::kSuccess) {
            sink.error(common::translatePattern("Convert", text::kFailedToLoadData)
                           .fill(microchip.status));
            return failure(std::move(result), microchip.status);
        }
        result.data = std::move(microchip.text);
        result.fileName = dataFileName(path);
        return result;
    }

    switch (result.type) {
        case FileType::Unknown:
            return failure(std::move(result), result::kConvertUnknownFileType);
        case FileType::Xsvf:
        case FileType::Jbc: {
            auto bytes =
                result.type == FileType::Xsvf ? loadRawFile(path, sink) : loadJbcFile(path, sink);
            // A JBC file that fails its check yields no data, and a project without data must
            // not be added.
            if (!bytes) {
                // A failed XSVF load is reported as a size mismatch, and a failed JBC load as no
                // data.
                const result::Code status = result.type == FileType::Xsvf
                                                ? result::kConvertSizeMismatch
                                                : result::kConvertNoData;
                return failure(std::move(result), status);
            }
            result.data = std::move(*bytes);
            result.fileName = dataFileName(path);
            return result;
        }
        case FileType::IntelHex:
        case FileType::A43:
            // HEX and .a43 files need a target, and an .a43 file is refused for a Microchip
            // target.
            if (!hasTarget ||
                (result.type == FileType::A43 && family == targets::Family::Microchip))
                return failure(std::move(result), result::kConvertNoData);
            break;
        case FileType::Svf: {
            // A missing translator is treated like a failed translation. The translated code
            // becomes the data as it stands, so SVF skips both passes and the image check.
            auto code = request.svf ? request.svf(path, sink) : std::nullopt;
            if (!code || code->empty()) return failure(std::move(result), result::kConvertNoData);
            if (tooLarge(code->size(), request.sizeLimit, sink))
                return failure(std::move(result), result::kConvertImageCheckFailed);
            result.data = std::move(*code);
            break;
        }
        case FileType::SRecord:
        case FileType::Binary:
        case FileType::Rbf:
        case FileType::Rpd:
        case FileType::Tbin:
            break;
    }

    if (result.type != FileType::Svf) {
        // Sized once, filled once: the file is read twice, and a file that changes size in
        // between is caught by comparing the two sizes. The filling pass never writes past the
        // buffer it was given.
        const std::size_t size = runPass(result.type, path, {}, sink);
        // A size of 0 covers an empty file, an open or read failure, and a file in which the
        // reader found nothing.
        if (size == 0) return failure(std::move(result), result::kConvertNoData);
        if (tooLarge(size, request.sizeLimit, sink))
            return failure(std::move(result), result::kConvertImageCheckFailed);
        // A size within the limit can still be too large to allocate; that case becomes its own
        // status instead of an exception.
        try {
            result.data.assign(size, 0);
        } catch (const std::bad_alloc&) {
            return failure(std::move(result), result::kConvertOutOfMemory);
        }
        if (request.betweenPasses) request.betweenPasses();
        // Example: a file sized at 1000 bytes that grows before the second pass makes the reader
        // return a different size, so the conversion fails as a size mismatch.
        if (runPass(result.type, path, result.data, sink) != size)
            return failure(std::move(result), result::kConvertSizeMismatch);

        if (hasTarget) {
            // Runs only when there is a target. It receives result.check, whose access flags go
            // back to the caller.
            const auto status = checkImage(family, result.check, result.data, sink);
            if (status != result::kSuccess) return failure(std::move(result), status);
        }
    }

    result.fileName = dataFileName(path);
    // Reached only after success, because every failure has already returned; SVF code can be
    // dumped as well.
    if (request.debug & kDebugDumpImage) {
        // A debugging aid only: a dump that cannot be written is not an error.
        common::writeFileAtomically(path.string() + ".tbin", result.data);
    }
    return result;
}

}  // namespace tobrine::convert
