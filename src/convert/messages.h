#pragma once

// The conversion's user-visible texts, exactly as the program shows them (printf formats).
namespace tobrine::convert::text {

inline constexpr char kOpenAndConvertFailed[] =
    "Failed to open and convert file %s to TARVELON binary format";
inline constexpr char kDataFileEmpty[] = "Data file %s is empty!";
inline constexpr char kHexConvertFailed[] = "Failed to convert HEX file!";
inline constexpr char kFailedToLoadData[] = "Failed to load data (Error=0x%08X)";
inline constexpr char kCantAllocateDataFile[] = "Can't allocate memory for DATA file";

// The raw loader (XSVF, and JBC after its check).
inline constexpr char kFailedToOpenFile[] = "Failed to open file %s";
inline constexpr char kCantAllocateFlashData[] = "Can't allocate memory for flash data";
inline constexpr char kCantCopyAllData[] = "Can't copy all data to local buffer";

inline constexpr char kJbcCrcMismatch[] = "ERROR: JBC file CRC mismatched: %04X (%04X)\n";
inline constexpr char kJbcCrcOffsetOutside[] =
    "ERROR: JBC file CRC offset %08X lies outside the file (%zu bytes)\n";
inline constexpr char kJbcTooShort[] =
    "ERROR: JBC file is too short to hold its CRC offset (%zu bytes)\n";

inline constexpr char kTbinMalformed[] = "Invalid TARVELON binary file %s (%s at offset 0x%zX)!";

// The image check.
inline constexpr char kInvalidInternalData[] = "Invalid Internal Data file format!";
inline constexpr char kInternalErrorTitle[] = "Internal Error";
inline constexpr char kDataFileTooBig[] = "Data file is too big!";
inline constexpr char kTiErrorTitle[] = "ERROR";
inline constexpr char kExarVolatile[] =
    "HEX file has incorrect address access (Addr=%08X Len=%d - Volatile memory)!";
inline constexpr char kExarAddress[] = "HEX file has incorrect address access (Addr=%08X Len=%d)!";
inline constexpr char kExarNonVolatile[] =
    "HEX file has incorrect address access (Addr=%08X Len=%d - non-Volatile memory)!";

// The data-file choice for a family the table does not know.
inline constexpr char kInternalErrorFamily[] = "Intenal Error (Err=%08X)";

}  // namespace tobrine::convert::text
