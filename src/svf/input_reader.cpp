#include "svf/input_reader.h"

#include <algorithm>
#include <cstring>

#include "common/file_io.h"

namespace tobrine::svf {

FileReader::FileReader(const std::filesystem::path& path) {
    // Binary mode: line ends are white space to the scanner either way. Regular files only: a
    // FIFO or a device may never end.
    file_ = common::openRegularFileStream(path);
}

FileReader::~FileReader() {
    if (file_) std::fclose(file_);
}

std::size_t FileReader::read(char* buffer, std::size_t max) {
    if (!file_) return 0;
    return std::fread(buffer, 1, max, file_);
}

bool FileReader::failed() const {
    return !file_ || std::ferror(file_) != 0;
}

std::size_t MemoryReader::read(char* buffer, std::size_t max) {
    const std::size_t count = std::min(max, bytes_.size() - position_);
    if (count) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

}  // namespace tobrine::svf
