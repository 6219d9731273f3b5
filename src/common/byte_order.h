/*
 * Encodes and decodes 16, 24 and 32-bit unsigned integers in big- and little-endian order through
 * raw byte pointers, and wraps the decoders in ByteReader for sequential reads. The put/get
 * functions check nothing and touch exactly 2, 3 or 4 bytes from p. ByteReader keeps a position
 * into a span and a sticky ok flag. Each of its typed reads goes through take, which refuses when
 * too few bytes remain.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Explicit byte order at every field. The put/get helpers take a pointer the caller has already
// sized; ByteReader is the bounds-checked way to take fields out of untrusted input.
namespace tobrine::common {

// Most significant byte first: 0x1234 is stored as 0x12, 0x34.
inline void putBe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
// Only the low 24 bits of v are stored; its top byte is dropped.
inline void putBe24(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 16);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v);
}
inline void putBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}
// Least significant byte first: 0x1234 is stored as 0x34, 0x12.
inline void putLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putLe24(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
}
inline void putLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The bytes are promoted to int before shifting, so p[0] << 8 keeps its bits until the final cast.
inline std::uint16_t getBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t getBe24(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}
inline std::uint32_t getBe32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
inline std::uint16_t getLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t getLe24(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}
inline std::uint32_t getLe32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Reads fields in sequence from untrusted bytes. Every read is checked against the end; a read
// past the end returns nothing and leaves the reader failed, so a caller may read a whole
// header and check ok() once.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }
    // Zero once the reader has failed, so every later read or skip fails as well, even where bytes
    // remain.
    std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
    bool ok() const { return ok_; }

    // Seeking to exactly the end is allowed and leaves nothing to read. A successful seek after a
    // failure moves the position but does not clear the failure.
    bool seek(std::size_t position) {
        if (position > bytes_.size()) return fail();
        position_ = position;
        return true;
    }
    // Compares count with remaining instead of adding first, so a huge count cannot overflow
    // position_ + count.
    bool skip(std::size_t count) { return count <= remaining() ? seek(position_ + count) : fail(); }

    std::optional<std::uint8_t> u8() {
        const auto* p = take(1);
        return p ? std::optional<std::uint8_t>(p[0]) : std::nullopt;
    }
    std::optional<std::uint16_t> be16() { return read<std::uint16_t>(2, getBe16); }
    std::optional<std::uint32_t> be24() { return read<std::uint32_t>(3, getBe24); }
    std::optional<std::uint32_t> be32() { return read<std::uint32_t>(4, getBe32); }
    std::optional<std::uint16_t> le16() { return read<std::uint16_t>(2, getLe16); }
    std::optional<std::uint32_t> le24() { return read<std::uint32_t>(3, getLe24); }
    std::optional<std::uint32_t> le32() { return read<std::uint32_t>(4, getLe32); }

    // The next count bytes, or an empty optional when fewer remain.
    std::optional<std::span<const std::uint8_t>> bytes(std::size_t count) {
        const auto* p = take(count);
        return p ? std::optional(std::span<const std::uint8_t>(p, count)) : std::nullopt;
    }

  private:
    bool fail() {
        ok_ = false;
        return false;
    }
    // Returns a pointer to count bytes and advances past them. When too few remain, it marks the
    // reader failed and leaves the position where it was. Example: with 3 bytes left, be32 fails,
    // and a following u8 fails too, although 3 bytes are still there.
    const std::uint8_t* take(std::size_t count) {
        if (count > remaining()) {
            fail();
            return nullptr;
        }
        const std::uint8_t* p = bytes_.data() + position_;
        position_ += count;
        return p;
    }
    // Shared path for the fixed-width reads: takes size bytes and decodes them with the matching
    // get function.
    template <typename T, typename Get>
    std::optional<T> read(std::size_t size, Get get) {
        const auto* p = take(size);
        return p ? std::optional<T>(get(p)) : std::nullopt;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace tobrine::common
