#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Runs of differing bytes between two byte sequences, and finding one of them from a place.
namespace tobrine::dataview {

struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;

    std::uint64_t end() const { return offset + length; }
    bool contains(std::uint64_t at) const { return at >= offset && at < end(); }
    bool operator==(const ByteRange&) const = default;
};

// Every run of bytes where a and b differ, in order, adjacent differences merged into one run.
// Where one sequence is longer, its tail is one more run. Equal stretches are skipped a block at
// a time, so two equal 16 MB images cost about one memcmp.
std::vector<ByteRange> differingRanges(std::span<const std::uint8_t> a,
                                       std::span<const std::uint8_t> b);

// Cuts every range at the given offsets (ascending), so that no range crosses one: each piece
// then lies in one region of a project.
std::vector<ByteRange> splitAt(const std::vector<ByteRange>& ranges,
                               std::span<const std::uint64_t> cuts);

std::uint64_t byteCount(const std::vector<ByteRange>& ranges);

// The range (by index) that holds offset, if any; ranges are sorted and apart.
std::optional<std::size_t> rangeAt(const std::vector<ByteRange>& ranges, std::uint64_t offset);
// The first range that starts after offset, and the last one that starts before it; none at
// either end, so stepping stops there instead of wrapping round unnoticed.
std::optional<std::size_t> nextRange(const std::vector<ByteRange>& ranges, std::uint64_t offset);
std::optional<std::size_t> previousRange(const std::vector<ByteRange>& ranges,
                                         std::uint64_t offset);

}  // namespace tobrine::dataview
