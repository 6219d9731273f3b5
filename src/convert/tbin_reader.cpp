/*
 * Checks a block-structured binary image while copying it into the ImageWriter at the same
 * offsets. Each block is a header of kBlockHeaderSize bytes (marker byte, then a 24-bit length
 * read from bytes 1 to 3) followed by that many data bytes, and a length of zero ends the image.
 * The first problem found stops the loop and reports the translated reason with the offset of the
 * failing block, giving 0. On success the size is set to the end block's offset plus
 * kEndBlockSize.
 */
#include "convert/tbin_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/byte_order.h"
#include "common/format.h"
#include "common/translate.h"
#include "convert/image_format.h"
#include "convert/messages.h"

namespace tobrine::convert {

namespace {

// Up to n bytes into out; returns how many there were.
std::size_t readUpTo(ByteStream& in, std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    // Stops at the stream end, so a count below n means the input ran out.
    for (int c; got < n && (c = in.get()) != ByteStream::kEnd; ++got)
        out[got] = static_cast<std::uint8_t>(c);
    return got;
}

}  // namespace

std::size_t readTbinImage(ByteStream& in, ImageWriter& out, common::MessageSink& sink,
                          std::string_view shownName) {
    // Checked as the bytes stream past, so a file that is not an image is refused at its first
    // bad header instead of being read whole.
    std::size_t offset = 0;
    std::size_t dataBlocks = 0;
    const char* problem = nullptr;
    for (;;) {
        std::uint8_t header[kBlockHeaderSize];
        const std::size_t got = readUpTo(in, header, kBlockHeaderSize);
        // Nothing left where a header should start: the stream ended without an end block.
        if (got == 0) {
            problem = TOBRINE_TRANSLATE_NOOP("Convert", "no end block");
            break;
        }
        // The marker is checked before the header is known to be whole, so a short tail with a
        // wrong first byte is reported as a bad marker.
        if (header[0] != kBlockMarker) {
            problem = TOBRINE_TRANSLATE_NOOP("Convert", "block marker is not 0x41");
            break;
        }
        if (got < kBlockHeaderSize) {
            problem = TOBRINE_TRANSLATE_NOOP("Convert", "block runs past the end of the file");
            break;
        }
        // The header is written before its length is looked at, so the end block's header lands at
        // its offset too.
        out.writeAt(offset, header);
        const std::uint32_t length = common::getBe24(header + 1);
        // Of the end-block checks the first that applies wins: trailing bytes, then a nonzero rest
        // of header, then no data block; when none applies, problem stays null and the image is
        // accepted.
        if (length == 0) {
            if (in.peek() != ByteStream::kEnd)
                problem = TOBRINE_TRANSLATE_NOOP("Convert", "bytes after the end block");
            else if (!std::all_of(header + 4, header + kBlockHeaderSize,
                                  [](std::uint8_t b) { return b == 0; }))
                problem = TOBRINE_TRANSLATE_NOOP("Convert", "end block not zero");
            else if (dataBlocks == 0)
                problem = TOBRINE_TRANSLATE_NOOP("Convert", "no data block");
            break;
        }
        std::size_t copied = 0;
        // chunk may give fewer bytes than asked, so the copy repeats until the block is full or
        // the stream gives nothing.
        while (copied < length) {
            const auto chunk = in.chunk(length - copied);
            if (chunk.empty()) break;
            out.writeAt(offset + kBlockHeaderSize + copied, chunk);
            copied += chunk.size();
        }
        if (copied < length) {
            problem = TOBRINE_TRANSLATE_NOOP("Convert", "block runs past the end of the file");
            break;
        }
        ++dataBlocks;
        // offset only moves on after a whole block, so any reported offset is the start of the
        // block that failed.
        offset += kBlockHeaderSize + length;
    }
    if (problem != nullptr) {
        const std::string name(shownName);
        // The reasons are only marked for translation where they are chosen and are translated
        // here.
        sink.error(common::translatePattern("Convert", text::kTbinMalformed)
                       .fill(name.c_str(), common::translate("Convert", problem).c_str(), offset));
        return 0;
    }
    out.setSize(offset + kEndBlockSize);
    return out.size();
}

}  // namespace tobrine::convert
