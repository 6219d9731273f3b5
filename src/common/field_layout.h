#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "common/byte_order.h"

// Little-endian binary records described by one table of fields. The same table, and one
// accessor from a field to the record's member, drive both writing and reading, so the two can
// never drift apart.
namespace tobrine::common {

template <typename Field>
struct LeFieldPlace {
    Field field;
    std::uint8_t offset;
    std::uint8_t size;  // 1, 2 or 4 for a number; any width for bytes nobody names
};

// Fields in offset order, each starting where the previous one ends, ending at the length: no
// gap, no overlap.
template <typename Field>
constexpr bool coversExactly(std::span<const LeFieldPlace<Field>> fields, std::size_t length) {
    std::size_t end = 0;
    for (const auto& place : fields) {
        if (place.offset != end) return false;
        end += place.size;
    }
    return end == length;
}

namespace detail {
template <typename Number>
void putLeNumber(std::uint8_t* at, std::size_t size, Number value) {
    assert(size == sizeof(Number));
    if constexpr (sizeof(Number) == 1) {
        *at = static_cast<std::uint8_t>(value);
    } else if constexpr (sizeof(Number) == 2) {
        putLe16(at, static_cast<std::uint16_t>(value));
    } else {
        static_assert(sizeof(Number) == 4);
        putLe32(at, static_cast<std::uint32_t>(value));
    }
    (void)size;
}

template <typename Number>
Number getLeNumber(const std::uint8_t* at, std::size_t size) {
    assert(size == sizeof(Number));
    (void)size;
    if constexpr (sizeof(Number) == 1) return static_cast<Number>(*at);
    if constexpr (sizeof(Number) == 2) return static_cast<Number>(getLe16(at));
    if constexpr (sizeof(Number) == 4) return static_cast<Number>(getLe32(at));
}
}  // namespace detail

// Writes each field that `access(record, field, use)` hands to `use` as a number; bytes of a
// field the accessor passes over are left as they are. out holds the whole record.
template <typename Field, typename Record, typename Access>
void writeLeFields(std::span<const LeFieldPlace<Field>> fields, const Record& record,
                   std::span<std::uint8_t> out, Access access) {
    for (const auto& place : fields) {
        assert(std::size_t{place.offset} + place.size <= out.size());
        access(record, place.field, [&](const auto& value) {
            detail::putLeNumber(out.data() + place.offset, place.size, value);
        });
    }
}

// Reads each field the accessor hands over from in, which holds the whole record.
template <typename Field, typename Record, typename Access>
void readLeFields(std::span<const LeFieldPlace<Field>> fields, std::span<const std::uint8_t> in,
                  Record& record, Access access) {
    for (const auto& place : fields) {
        assert(std::size_t{place.offset} + place.size <= in.size());
        access(record, place.field, [&](auto& value) {
            value = detail::getLeNumber<std::remove_cvref_t<decltype(value)>>(
                in.data() + place.offset, place.size);
        });
    }
}

}  // namespace tobrine::common
