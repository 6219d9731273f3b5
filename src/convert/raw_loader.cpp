/*
 * Reads a whole file into a byte vector and reports each failure through the sink as a translated
 * "Convert" message, returning nullopt instead of partial data. The two-argument overload forwards
 * the standard open-failure text to the three-argument one.
 */
#include "convert/raw_loader.h"

#include <new>
#include <string>

#include "common/file_io.h"
#include "common/format.h"
#include "common/translate.h"
#include "convert/input_file.h"
#include "convert/messages.h"

namespace tobrine::convert {

std::optional<std::vector<std::uint8_t>> loadRawFile(const std::filesystem::path& path,
                                                     common::MessageSink& sink) {
    return loadRawFile(path, sink, text::kFailedToOpenFile);
}

std::optional<std::vector<std::uint8_t>> loadRawFile(const std::filesystem::path& path,
                                                     common::MessageSink& sink,
                                                     const char* openFailedFormat) {
    const std::string shown = path.string();
    File file(common::openRegularFileStream(path));
    // The size is asked for only when the stream opened, so a failed open and a size that cannot
    // be found both end in the open-failure message.
    const auto size = file ? regularFileSize(file.get()) : std::nullopt;
    if (!size) {
        // The pattern's placeholder takes the path as text.
        sink.error(common::translatePattern("Convert", openFailedFormat).fill(shown.c_str()));
        return std::nullopt;
    }
    const std::size_t length = *size;
    // An empty file is refused here rather than giving an empty vector.
    if (length == 0) {
        sink.error(common::translatePattern("Convert", text::kDataFileEmpty).fill(shown.c_str()));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // resize throws bad_alloc when memory runs out and length_error past max_size; both give the
    // same message.
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        sink.error(common::translate("Convert", text::kCantAllocateFlashData));
        return std::nullopt;
    } catch (const std::length_error&) {
        sink.error(common::translate("Convert", text::kCantAllocateFlashData));
        return std::nullopt;
    }
    // A short read counts as failure, so a returned vector always holds exactly length bytes from
    // the file.
    if (std::fread(bytes.data(), 1, length, file.get()) != length) {
        sink.error(common::translate("Convert", text::kCantCopyAllData));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tobrine::convert
