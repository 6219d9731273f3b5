/*
 * Holds helpers shared by the converters. dataFileName gives the stored form of a data file's
 * name. runReaderPass opens a file, rejects an empty one and runs a reader over it, turning each
 * failure into one message and a size of 0.
 */
#include "convert/data_file.h"

#include "common/file_io.h"
#include "common/format.h"
#include "common/translate.h"
#include "common/windows1252.h"
#include "convert/input_file.h"
#include "convert/messages.h"

namespace tobrine::convert {

std::string dataFileName(const std::filesystem::path& path) {
    return common::storedName(path.filename().string()).bytes;
}

std::size_t runReaderPass(const std::filesystem::path& path, common::MessageSink& sink,
                          const std::function<std::size_t(ByteStream&)>& reader) {
    const std::string shown = path.string();
    File file(common::openRegularFileStream(path));
    if (!file) {
        sink.error(
            common::translatePattern("Convert", text::kOpenAndConvertFailed).fill(shown.c_str()));
        return 0;
    }
    ByteStream stream(file.get());
    // peek loads the first buffer, which tells an empty file apart from one whose first read
    // failed; a failed read falls through and is reported after the reader.
    if (stream.peek() == ByteStream::kEnd && !stream.failed()) {
        sink.error(common::translatePattern("Convert", text::kDataFileEmpty).fill(shown.c_str()));
        return 0;
    }
    const std::size_t size = reader(stream);
    // A read failure gives 0 even if the reader returned a size, so a partly read file never
    // counts as data.
    if (stream.failed()) {
        sink.error(
            common::translatePattern("Convert", text::kOpenAndConvertFailed).fill(shown.c_str()));
        return 0;
    }
    return size;
}

}  // namespace tobrine::convert
