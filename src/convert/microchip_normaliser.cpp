#include "convert/microchip_normaliser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/format.h"
#include "common/temporary_files.h"
#include "common/translate.h"
#include "convert/hex_digits.h"
#include "convert/input_file.h"
#include "convert/messages.h"
#include "convert/microchip_hex_format.h"

namespace tobrine::convert {

namespace {

std::uint32_t lineField(std::string_view line, std::size_t position, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i)
        value = (value << 4) | hexValue(position + i < line.size() ? line[position + i] : '0');
    return value;
}

bool isDataRecord(std::string_view line) {
    return line.size() >= 9 && line[7] == '0' && line[8] == '0';
}

// The marker, if any, that follows a data record ending at this byte address.
std::string_view markerFor(std::uint32_t end, const MicrochipPageEnds& p) {
    if (end <= p.programEnd)
        return end != 0 && end % p.programPage == 0 ? kProgramPageEndMarker : "";
    if (end >= p.configStart && end <= p.configEnd) return "";
    if (p.eepromStart != kNoRegion && end >= p.eepromStart && end <= p.eepromEnd)
        return end % p.eepromPage == 0 ? kEepromPageEndMarker : "";
    return "";
}

// The data file's text; the file was opened as a regular file, so its reading ends.
result::Code readRegularFile(std::FILE* file, std::vector<std::uint8_t>& contents,
                             common::MessageSink& sink) {
    ByteStream in(file);
    try {
        for (auto chunk = in.chunk(); !chunk.empty(); chunk = in.chunk())
            contents.insert(contents.end(), chunk.begin(), chunk.end());
    } catch (const std::bad_alloc&) {
        sink.error(common::translate("Convert", text::kCantAllocateDataFile));
        return result::kHexOutOfMemory;
    }
    return in.failed() ? result::kHexRewriteOpenFailed : result::kSuccess;
}

// A temporary file of ours, created new: never an existing file (a user's file of that name is
// left alone) and never through a link planted at its name. Kept files get the plain name;
// others get a unique one and are removed again (also when a signal ends the program).
class TemporaryFile {
  public:
    TemporaryFile(const std::filesystem::path& name, bool keep) {
        if (keep) {
            // The file a kept run left is ours to replace; what else stands there is not.
            const int fd = common::createReplacingOwnFile(name);
            if (fd >= 0) open(fd, name);
            return;
        }
        std::string pattern;
        const int fd = common::createTemporaryBeside(name, pattern);
        if (fd < 0) return;
        guard_.emplace(pattern);
        removeOnClose_ = true;
        open(fd, pattern);
    }
    ~TemporaryFile() {
        file_.reset();
        if (removeOnClose_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* get() const { return file_.get(); }
    explicit operator bool() const { return file_ != nullptr; }

  private:
    void open(int fd, const std::filesystem::path& path) {
        path_ = path;
        file_.reset(::fdopen(fd, "w+b"));
        if (!file_) ::close(fd);
    }

    std::filesystem::path path_;
    File file_;
    bool removeOnClose_ = false;
    std::optional<common::TemporaryFileGuard> guard_;
};

result::Code writeWholeFile(std::FILE* file, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0)
        return result::kHexRewriteOpenFailed;
    return result::kSuccess;
}

MicrochipConversion markerPasses(std::FILE* in, const std::filesystem::path& secondTmp,
                                 const MicrochipPageEnds& pageEnds, bool keepTemporaryFiles,
                                 common::MessageSink& sink) {
    std::rewind(in);
    if (std::fgetc(in) == EOF) return {result::kHexTmpEmpty, {}};

    auto pass = [&](std::span<std::uint8_t> out, std::size_t& size) -> result::Code {
        std::rewind(in);
        std::optional<TemporaryFile> copy;
        if (!keepTemporaryFiles) {
            copy.emplace(secondTmp, false);
            if (!*copy) return result::kHexSecondTmpCreateFailed;
        }
        ByteStream stream(in);
        size = addPageEndMarkers(stream, pageEnds, out, copy ? copy->get() : nullptr);
        return stream.failed() ? result::kHexTmpOpenFailed : result::kSuccess;
    };

    std::size_t measured = 0;
    if (const auto code = pass({}, measured); code != result::kSuccess) return {code, {}};
    MicrochipConversion conversion;
    try {
        conversion.text.assign(measured + 1, 0);
    } catch (const std::bad_alloc&) {
        sink.error(common::translate("Convert", text::kCantAllocateDataFile));
        return {result::kHexOutOfMemory, {}};
    }
    std::size_t filled = 0;
    if (const auto code = pass(std::span(conversion.text).first(measured), filled);
        code != result::kSuccess)
        return {code, {}};
    if (filled != measured) return {result::kHexMarkerPassesDiffer, {}};
    conversion.text.resize(measured);
    return conversion;
}

}  // namespace

std::size_t addPageEndMarkers(ByteStream& in, const MicrochipPageEnds& pageEnds,
                              std::span<std::uint8_t> out, std::FILE* copy) {
    std::size_t size = 0;
    auto emit = [&](std::string_view text) {
        for (std::size_t i = 0; i < text.size() && size + i < out.size(); ++i)
            out[size + i] = static_cast<std::uint8_t>(text[i]);
        if (copy != nullptr) std::fwrite(text.data(), 1, text.size(), copy);
        size += text.size();
    };
    std::uint32_t upper = 0;
    std::string line;
    for (;;) {
        line.clear();
        int c;
        while ((c = in.get()) != ByteStream::kEnd && c != '\n' && c != '\r')
            line.push_back(static_cast<char>(c));
        if (c == ByteStream::kEnd && line.empty()) break;
        while (in.peek() == '\n' || in.peek() == '\r') in.get();
        emit(line);
        emit("\n");

        const std::string_view view(line);
        if (isDataRecord(view)) {
            const std::uint32_t end = (upper | lineField(view, 3, 4)) + lineField(view, 1, 2);
            if (const auto marker = markerFor(end, pageEnds); !marker.empty()) {
                emit(marker);
                emit("\n");
            }
        } else if (view.starts_with(":02000004")) {
            upper = lineField(view, 9, 4) << 16;
        } else if (view.starts_with(":00000001FF")) {
            break;
        }
        if (c == ByteStream::kEnd) break;
    }
    return size;
}

MicrochipConversion normaliseMicrochipHex(const std::filesystem::path& dataFile, int deviceGroup,
                                          std::uint32_t verbosity, common::MessageSink& sink) {
    File file(common::openRegularFileStream(dataFile));
    if (!file) {
        // A FIFO or a device is refused as the rewrite's failure, without waiting on it.
        std::error_code ec;
        return {std::filesystem::exists(dataFile, ec) ? result::kHexRewriteOpenFailed
                                                      : result::kHexNameOpenFailed,
                {}};
    }
    // Checked on the open file, before a byte is read: a huge (or sparse) file costs nothing.
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0 ||
        static_cast<std::uint64_t>(info.st_size) >= kLargestMicrochipHex) {
        sink.error(common::translate("Convert", text::kDataFileTooBig));
        return {result::kConvertImageCheckFailed, {}};
    }
    std::vector<std::uint8_t> input;
    if (const auto code = readRegularFile(file.get(), input, sink); code != result::kSuccess)
        return {code, {}};
    file.reset();
    if (input.empty()) {
        sink.error(common::translatePattern("Convert", text::kDataFileEmpty)
                       .fill(dataFile.string().c_str()));
        return {result::kConvertNoData, {}};
    }
    auto map = CHexMicrochipFormat::forDeviceGroup(deviceGroup);
    if (!map) return {result::kHexBadDeviceGroup, {}};
    if (const auto code = map->parse(input); code != result::kSuccess) return {code, {}};
    std::string normalised;
    if (const auto code = map->writeHex(normalised); code != result::kSuccess) return {code, {}};
    // A file without data records (an end record alone) holds no data, as for the other readers:
    // no block of the map was written.
    const bool anyData = std::ranges::any_of(
        map->blocks(), [](const MicrochipBlock& block) { return !block.empty; });
    map.reset();  // the map is done with; free it before the marker passes
    if (!anyData) return {result::kConvertNoData, {}};

    const std::filesystem::path tmp = dataFile.string() + ".tmp";
    const bool keepTemporaryFiles = (verbosity & kVerbosityKeepTemporaryFiles) != 0;
    TemporaryFile rewrite(tmp, keepTemporaryFiles);
    if (!rewrite) return {result::kHexRewriteOpenFailed, {}};
    if (const auto code = writeWholeFile(rewrite.get(), normalised); code != result::kSuccess)
        return {code, {}};
    return markerPasses(rewrite.get(), tmp.string() + ".tmp",
                        kMicrochipPageEnds[static_cast<std::size_t>(deviceGroup)],
                        keepTemporaryFiles, sink);
}

}  // namespace tobrine::convert
