/*
 * Finds where two byte sequences differ as sorted, non-overlapping ranges, cuts them at given
 * offsets and looks ranges up by offset. The lookups use binary search and so need ranges sorted
 * ascending and apart, which is how differingRanges and splitAt produce them.
 */
#include "dataview/byte_ranges.h"

#include <algorithm>
#include <cstring>

namespace tobrine::dataview {

namespace {

// Equal stretches are passed over in blocks of this size with memcmp.
constexpr std::size_t kBlock = 4096;

}  // namespace

std::vector<ByteRange> differingRanges(std::span<const std::uint8_t> a,
                                       std::span<const std::uint8_t> b) {
    std::vector<ByteRange> ranges;
    const std::size_t common = std::min(a.size(), b.size());
    // A run that starts where the last one ended extends it: for a = {1,2} and b = {1,3,4}, run
    // {1,1} and tail {2,1} become {1,2}.
    const auto add = [&ranges](std::uint64_t offset, std::uint64_t length) {
        if (!ranges.empty() && ranges.back().end() == offset)
            ranges.back().length += length;
        else
            ranges.push_back({offset, length});
    };
    std::size_t at = 0;
    while (at < common) {
        const std::size_t block = std::min(kBlock, common - at);
        // A whole equal block is passed with one memcmp.
        if (std::memcmp(a.data() + at, b.data() + at, block) == 0) {
            at += block;
            continue;
        }
        const std::size_t end = at + block;
        // A block with a difference is walked byte by byte.
        while (at < end) {
            if (a[at] == b[at]) {
                ++at;
                continue;
            }
            const std::size_t start = at;
            while (at < common && a[at] != b[at]) ++at;
            add(start, at - start);
        }
    }
    const std::size_t longer = std::max(a.size(), b.size());
    // The longer side's tail counts as differing in full.
    if (longer > common) add(common, longer - common);
    return ranges;
}

std::vector<ByteRange> splitAt(const std::vector<ByteRange>& ranges,
                               std::span<const std::uint64_t> cuts) {
    // One piece per range at least, so the reservation covers the case with no cuts inside any
    // range.
    std::vector<ByteRange> pieces;
    pieces.reserve(ranges.size());
    for (const ByteRange& range : ranges) {
        std::uint64_t start = range.offset;
        for (const std::uint64_t cut : cuts) {
            // A cut at or outside a range's ends leaves it whole, which also makes a repeated cut
            // harmless: range {10,20} with cuts 15, 15, 25 gives {10,5}, {15,10}, {25,5}.
            if (cut <= start || cut >= range.end()) continue;
            pieces.push_back({start, cut - start});
            start = cut;
        }
        pieces.push_back({start, range.end() - start});
    }
    return pieces;
}

std::uint64_t byteCount(const std::vector<ByteRange>& ranges) {
    std::uint64_t bytes = 0;
    for (const ByteRange& range : ranges) bytes += range.length;
    return bytes;
}

std::optional<std::size_t> rangeAt(const std::vector<ByteRange>& ranges, std::uint64_t offset) {
    // The first range ending after offset is the only one that can hold it.
    const auto it =
        std::upper_bound(ranges.begin(), ranges.end(), offset,
                         [](std::uint64_t at, const ByteRange& range) { return at < range.end(); });
    // The first range ending after offset may start beyond it, with offset in the gap before it.
    if (it == ranges.end() || !it->contains(offset)) return std::nullopt;
    return static_cast<std::size_t>(it - ranges.begin());
}

std::optional<std::size_t> nextRange(const std::vector<ByteRange>& ranges, std::uint64_t offset) {
    // The first range whose start is strictly greater than offset, so a range starting at offset
    // itself is not returned.
    const auto it = std::upper_bound(
        ranges.begin(), ranges.end(), offset,
        [](std::uint64_t at, const ByteRange& range) { return at < range.offset; });
    if (it == ranges.end()) return std::nullopt;
    return static_cast<std::size_t>(it - ranges.begin());
}

std::optional<std::size_t> previousRange(const std::vector<ByteRange>& ranges,
                                         std::uint64_t offset) {
    // lower_bound finds the first range starting at or after offset; the one before it is the last
    // to start strictly before.
    const auto it = std::lower_bound(
        ranges.begin(), ranges.end(), offset,
        [](const ByteRange& range, std::uint64_t at) { return range.offset < at; });
    if (it == ranges.begin()) return std::nullopt;
    return static_cast<std::size_t>(it - ranges.begin()) - 1;
}

}  // namespace tobrine::dataview
