#include "convert/microchip_normaliser.h"

#include <new>
#include <string>
#include <string_view>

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

// The data file's text, from a regular file only: a device or a pipe may never end.
result::Code readRegularFile(std::FILE* file, std::vector<std::uint8_t>& contents,
                             common::MessageSink& sink) {
    if (!regularFileSize(file)) return result::kHexRewriteOpenFailed;
    ByteStream in(file);
    try {
        for (auto chunk = in.chunk(); !chunk.empty(); chunk = in.chunk())
            contents.insert(contents.end(), chunk.begin(), chunk.end());
    } catch (const std::bad_alloc&) {
        sink.error(text::kCantAllocateDataFile);
        return result::kHexOutOfMemory;
    }
    return in.failed() ? result::kHexRewriteOpenFailed : result::kSuccess;
}

result::Code writeWholeFile(const std::filesystem::path& path, std::string_view text,
                            bool& created) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return result::kHexRewriteOpenFailed;
    created = true;
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size())
        return result::kHexRewriteOpenFailed;
    return std::fclose(file.release()) == 0 ? result::kSuccess : result::kHexRewriteOpenFailed;
}

MicrochipConversion markerPasses(const std::filesystem::path& tmp,
                                 const MicrochipPageEnds& pageEnds, bool keepTemporaryFiles,
                                 common::MessageSink& sink) {
    File in(std::fopen(tmp.c_str(), "rb"));
    if (!in) return {result::kHexTmpOpenFailed, {}};
    if (std::fgetc(in.get()) == EOF) return {result::kHexTmpEmpty, {}};

    const std::filesystem::path secondTmp = tmp.string() + ".tmp";
    auto pass = [&](std::span<std::uint8_t> out, std::size_t& size) -> result::Code {
        std::rewind(in.get());
        File copy;
        if (!keepTemporaryFiles) {
            copy.reset(std::fopen(secondTmp.c_str(), "wb"));
            if (!copy) return result::kHexSecondTmpCreateFailed;
        }
        ByteStream stream(in.get());
        size = addPageEndMarkers(stream, pageEnds, out, copy.get());
        return stream.failed() ? result::kHexTmpOpenFailed : result::kSuccess;
    };

    std::size_t measured = 0;
    if (const auto code = pass({}, measured); code != result::kSuccess) return {code, {}};
    MicrochipConversion conversion;
    try {
        conversion.text.assign(measured + 1, 0);
    } catch (const std::bad_alloc&) {
        sink.error(text::kCantAllocateDataFile);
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
    File file(std::fopen(dataFile.c_str(), "rb"));
    if (!file) return {result::kHexNameOpenFailed, {}};
    std::vector<std::uint8_t> input;
    if (const auto code = readRegularFile(file.get(), input, sink); code != result::kSuccess)
        return {code, {}};
    file.reset();
    auto map = CHexMicrochipFormat::forDeviceGroup(deviceGroup);
    if (!map) return {result::kHexBadDeviceGroup, {}};
    if (const auto code = map->parse(input); code != result::kSuccess) return {code, {}};
    std::string normalised;
    if (const auto code = map->writeHex(normalised); code != result::kSuccess) return {code, {}};
    map.reset();  // the map is done with; free it before the marker passes

    const std::filesystem::path tmp = dataFile.string() + ".tmp";
    const bool keepTemporaryFiles = (verbosity & kVerbosityKeepTemporaryFiles) != 0;
    MicrochipConversion conversion;
    bool created = false;
    if (const auto code = writeWholeFile(tmp, normalised, created); code != result::kSuccess)
        conversion.status = code;
    else
        conversion = markerPasses(tmp, kMicrochipPageEnds[static_cast<std::size_t>(deviceGroup)],
                                  keepTemporaryFiles, sink);
    if (created && !keepTemporaryFiles) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
    }
    return conversion;
}

}  // namespace tobrine::convert
