#include "emu/device_options.h"

#include "emu/number_text.h"

namespace tobrine::emu {

const char* const kUsage =
    "usage: tobrine-emu [--flash 4M|8M|16M] [--firmware 0xNN] [--build N] [--second 0xNN]\n"
    "                   [--board-id 0xNNNN] [--variant N] [--baud N] [--state FILE]\n"
    "                   [--flash-id 0xMMTTCC] [--erase-ms N] [--erase-all-ms N]\n"
    "                   [--announce-dir DIR] [--fault SPEC]...\n"
    "Prints the pseudo-terminal path on the first line and serves until stopped.\n"
    "Fault SPEC: kind[:cmd=N,skip=N,count=N,value=N], kind one of no-reply, late, short,\n"
    "status, bad-data, nak, boot-silence, disconnect.\n";

const link::FlashGeometry& DeviceOptions::geometry() const {
    const link::FlashGeometry* row = &link::kFlashGeometries[0];
    for (const auto& g : link::kFlashGeometries)
        if (flashSize > g.flashSizeMinusOne) row = &g;
    return *row;
}

std::array<std::uint8_t, 3> DeviceOptions::reportedFlashId() const {
    if (flashId) return *flashId;
    return {link::kFlashManufacturerId, link::kFlashMemoryTypeId, geometry().capacityCode};
}

std::optional<DeviceOptions> parseCommandLine(const std::vector<std::string>& args,
                                              std::string& error) {
    DeviceOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            error = kUsage;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = "missing value for " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        std::uint32_t v = 0;
        bool ok = true;
        if (name == "--flash") {
            if (value == "4M")
                o.flashSize = 4u << 20;
            else if (value == "8M")
                o.flashSize = 8u << 20;
            else if (value == "16M")
                o.flashSize = 16u << 20;
            else
                ok = false;
        } else if (name == "--firmware") {
            ok = parseNumber(value, 0xFF, v);
            o.firmwareVersion = static_cast<std::uint8_t>(v);
        } else if (name == "--build") {
            ok = parseNumber(value, 0xFFFFFFFF, v);
            o.build = v;
        } else if (name == "--second") {
            ok = parseNumber(value, 0xFF, v);
            o.secondVersion = static_cast<std::uint8_t>(v);
        } else if (name == "--board-id") {
            ok = parseNumber(value, 0xFFFF, v);
            o.boardTargetId = static_cast<std::uint16_t>(v);
        } else if (name == "--variant") {
            ok = parseNumber(value, 0xFF, v);
            o.boardVariant = static_cast<std::uint8_t>(v);
        } else if (name == "--baud") {
            ok = parseNumber(value, 0xFFFFFFFF, v);
            o.baud = v;
        } else if (name == "--state") {
            o.stateFile = value;
        } else if (name == "--announce-dir") {
            o.announceDir = value;
        } else if (name == "--flash-id") {
            ok = parseNumber(value, 0xFFFFFF, v);
            o.flashId = std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(v >> 16),
                                                    static_cast<std::uint8_t>(v >> 8),
                                                    static_cast<std::uint8_t>(v)};
        } else if (name == "--erase-ms") {
            ok = parseNumber(value, 600000, v);
            o.sectorEraseTime = std::chrono::milliseconds(v);
        } else if (name == "--erase-all-ms") {
            ok = parseNumber(value, 600000, v);
            o.eraseAllTime = std::chrono::milliseconds(v);
        } else if (name == "--fault") {
            auto fault = parseFault(value, &error);
            if (!fault) return std::nullopt;
            o.faults.push_back(*fault);
        } else {
            error = "unknown option " + name + "\n" + kUsage;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value '";
            error += value;
            error += "' for ";
            error += name;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tobrine::emu
