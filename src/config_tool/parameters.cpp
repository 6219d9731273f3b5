/*
 * Maps an interface to its parameter table and record size, narrows a value to its field, and
 * builds a working copy of a table filled with the row defaults.
 */
#include "config_tool/parameters.h"

namespace tobrine::config_tool {

std::span<const ParameterRow> parameterTable(ConfigInterface interface) {
    switch (interface) {
        case ConfigInterface::I2c:
            return kI2cParameters;
        case ConfigInterface::Spi:
            return kSpiParameters;
    }
    return {};
}

std::size_t recordSize(ConfigInterface interface) {
    switch (interface) {
        case ConfigInterface::I2c:
            return targets::kI2cBlockSize;
        case ConfigInterface::Spi:
            return targets::spi_flash_block::kSize;
    }
    return 0;
}

std::uint32_t Parameter::storedValue() const {
    const unsigned size = row ? row->size : 4;
    // The mask keeps the field's low bytes. A 2-byte field holding 0x12345 stores 0x2345. Sizes of
    // 4 or more, and a Parameter with no row, keep all 32 bits, so the shift is never by 32.
    return size >= 4 ? value : value & ((std::uint32_t{1} << (8 * size)) - 1);
}

std::vector<Parameter> defaultParameters(ConfigInterface interface) {
    std::vector<Parameter> parameters;
    for (const ParameterRow& row : parameterTable(interface)) {
        Parameter p;
        p.row = &row;
        p.value = p.accepted = row.defaultValue;
        // A HexBytes row starts as zero bytes of the row's size, so the mask is never shorter than
        // its field.
        if (row.type == ParamType::HexBytes) p.bytes.assign(row.size, 0);
        parameters.push_back(std::move(p));
    }
    return parameters;
}

}  // namespace tobrine::config_tool
