#pragma once

#include <cstdint>
#include <string>

// Every result code the suite returns, with its exact value. Users see them as "Error=0x%08X".
namespace tobrine::result {

using Code = std::uint32_t;

inline constexpr Code kSuccess = 0x10000000;

// Serial link: opening the port.
inline constexpr Code kPortOpenFailed = 0x10010001;
inline constexpr Code kPortQueueSizeFailed = 0x10010002;
inline constexpr Code kPortPurgeFailed = 0x10010003;
inline constexpr Code kPortTimeoutsFailed = 0x10010004;
inline constexpr Code kPortGetLineSettingsFailed = 0x10010005;
inline constexpr Code kPortSetLineSettingsFailed = 0x10010006;

// Serial link: device information.
inline constexpr Code kDeviceFlashIdUnknown = 0x10010008;
inline constexpr Code kDeviceFlashCapacityUnknown = 0x10010009;

// Command 1, start firmware update.
inline constexpr Code kStartFirmwareWriteFailed = 0x1001000A;
inline constexpr Code kStartFirmwareNoReply = 0x1001000C;
inline constexpr Code kStartFirmwareBadStatus = 0x1001000D;

// Command 5, erase all.
inline constexpr Code kEraseAllWriteFailed = 0x1001000E;
inline constexpr Code kEraseAllTimeout = 0x1001000F;
inline constexpr Code kEraseAllNoReply = 0x10010010;
inline constexpr Code kEraseAllBadStatus = 0x10010011;

// Command 6, get device information.
inline constexpr Code kDeviceInfoWriteFailed = 0x10010012;
inline constexpr Code kDeviceInfoNoReply = 0x10010013;
inline constexpr Code kDeviceInfoBadStatus = 0x10010014;

// Command 4, erase sector.
inline constexpr Code kEraseSectorWriteFailed = 0x10010015;
inline constexpr Code kEraseSectorTimeout = 0x10010016;
inline constexpr Code kEraseSectorNoReply = 0x10010017;
inline constexpr Code kEraseSectorBadStatus = 0x10010018;

// Command 2, read.
inline constexpr Code kReadWriteFailed = 0x10010019;
inline constexpr Code kReadNoReply = 0x1001001B;
inline constexpr Code kReadBadStatus = 0x1001001C;

// Command 3, program.
inline constexpr Code kProgramWriteFailed = 0x1001001D;
inline constexpr Code kProgramNoReply = 0x1001001F;
inline constexpr Code kProgramBadStatus = 0x10010020;

// Worker operations.
inline constexpr Code kWorkerProjectNumberMismatch = 0x10010021;
inline constexpr Code kWorkerNoImage = 0x10010022;
inline constexpr Code kWorkerCompareFailed = 0x10010023;
inline constexpr Code kWorkerEraseVerifyFailed = 0x10010024;
inline constexpr Code kWorkerReadTooLarge = 0x10010025;
inline constexpr Code kWorkerHeaderParseFailed = 0x10010026;
inline constexpr Code kWorkerImageAllocFailed = 0x10010027;
inline constexpr Code kWorkerImageSplitFailed = 0x10010028;

// Command 7, set firmware version.
inline constexpr Code kSetFirmwareWriteFailed = 0x10010029;
inline constexpr Code kSetFirmwareNoReply = 0x1001002A;
inline constexpr Code kSetFirmwareBadStatus = 0x1001002B;

// Parallel-port link.
inline constexpr Code kParallelIdentifyFailed = 0x10020001;
inline constexpr Code kParallelReadFailed = 0x10020002;
// Ours: the parallel worker's own failures carry these in its end event; its status texts show
// no code for them.
inline constexpr Code kParallelProgramFailed = 0x10020003;
inline constexpr Code kParallelEraseFailed = 0x10020004;

// Port discovery.
inline constexpr Code kDiscoveryEnumerationFailed = 0x10040001;
inline constexpr Code kDiscoveryNoFriendlyName = 0x10040002;
inline constexpr Code kDiscoveryNoDescription = 0x10040003;

// Microchip HEX normalisation.
inline constexpr Code kHexRewriteOpenFailed = 0x10080004;
inline constexpr Code kHexConfigBlock7InGroup0 = 0x10080005;
inline constexpr Code kHexUnknownBlockKind = 0x10080006;
inline constexpr Code kHexNameOpenFailed = 0x10080008;
inline constexpr Code kHexMarkerPassesDiffer = 0x10080009;
inline constexpr Code kHexOutOfMemory = 0x1008000A;
inline constexpr Code kHexBadDeviceGroup = 0x1008000B;
inline constexpr Code kHexTmpOpenFailed = 0x1008000C;
inline constexpr Code kHexSecondTmpCreateFailed = 0x1008000D;
inline constexpr Code kHexTmpEmpty = 0x1008000E;

// Boot-loader transfer and firmware file.
inline constexpr Code kBootBlockNotAcknowledged = 0x10080007;
inline constexpr Code kFirmwareFileOpenFailed = 0x10080012;
inline constexpr Code kFirmwareBlockTableFailed = 0x10080013;
inline constexpr Code kFirmwareBadRecordType = 0x10080014;

// Project building and conversion.
inline constexpr Code kConvertSizeMismatch = 0x10100001;
inline constexpr Code kConvertOutOfMemory = 0x10100002;
inline constexpr Code kConvertUnknownFileType = 0x10100003;
inline constexpr Code kConvertNoData = 0x10100004;
inline constexpr Code kConvertImageCheckFailed = 0x10100005;
inline constexpr Code kTargetNoBlock = 0x10100006;
inline constexpr Code kConvertUnknownFamily = 0x10100008;
inline constexpr Code kConvertBadBlockMarker = 0x10100009;
inline constexpr Code kConvertTiRangeNotEnabled = 0x1010000A;

inline constexpr bool succeeded(Code code) {
    return code == kSuccess;
}

// "Error=0x%08X", the form every status text uses.
std::string errorText(Code code);

}  // namespace tobrine::result
