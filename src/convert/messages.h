/*
 * Holds the user-visible printf-style texts of the conversion as constant character arrays, each
 * wrapped in TOBRINE_TRANSLATE_NOOP with the "Convert" context. Callers pass them to translate or
 * translatePattern when shown and fill in the placeholders, so an edited text must keep its
 * placeholders in the order and types of the values filled in.
 */
#pragma once

#include "common/translate.h"

// The conversion's user-visible texts, exactly as the program shows them (printf formats),
// translated where they are shown.
namespace tobrine::convert::text {

inline constexpr char kOpenAndConvertFailed[] = TOBRINE_TRANSLATE_NOOP(
    "Convert", "Failed to open and convert file %s to TARVELON binary format");
inline constexpr char kDataFileEmpty[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Data file %s is empty!");
inline constexpr char kHexConvertFailed[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Failed to convert HEX file!");
inline constexpr char kFailedToLoadData[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Failed to load data (Error=0x%08X)");
inline constexpr char kCantAllocateDataFile[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Can't allocate memory for DATA file");

// The raw loader (XSVF, and JBC after its check).
inline constexpr char kFailedToOpenFile[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Failed to open file %s");
inline constexpr char kCantAllocateFlashData[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Can't allocate memory for flash data");
inline constexpr char kCantCopyAllData[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Can't copy all data to local buffer");

// The first %04X takes the computed CRC and the second the stored one, both widened to unsigned.
inline constexpr char kJbcCrcMismatch[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "ERROR: JBC file CRC mismatched: %04X (%04X)\n");
// Filled with the 32-bit CRC offset for %08X and the file size as std::size_t for %zu.
inline constexpr char kJbcCrcOffsetOutside[] = TOBRINE_TRANSLATE_NOOP(
    "Convert", "ERROR: JBC file CRC offset %08X lies outside the file (%zu bytes)\n");
// Filled with the file size only.
inline constexpr char kJbcTooShort[] = TOBRINE_TRANSLATE_NOOP(
    "Convert", "ERROR: JBC file is too short to hold its CRC offset (%zu bytes)\n");

inline constexpr char kTbinMalformed[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Invalid TARVELON binary file %s (%s at offset 0x%zX)!");

// The image check.
inline constexpr char kInvalidInternalData[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Invalid Internal Data file format!");
// Title shown with the invalid-format message.
inline constexpr char kInternalErrorTitle[] = TOBRINE_TRANSLATE_NOOP("Convert", "Internal Error");
inline constexpr char kDataFileTooBig[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Data file is too big!");
// Title passed with the range-not-enabled error.
inline constexpr char kTiErrorTitle[] = TOBRINE_TRANSLATE_NOOP("Convert", "ERROR");
// All three address texts take the block start address for %08X and its length cast to int for %d.
inline constexpr char kExarVolatile[] = TOBRINE_TRANSLATE_NOOP(
    "Convert", "HEX file has incorrect address access (Addr=%08X Len=%d - Volatile memory)!");
inline constexpr char kExarAddress[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "HEX file has incorrect address access (Addr=%08X Len=%d)!");
inline constexpr char kExarNonVolatile[] = TOBRINE_TRANSLATE_NOOP(
    "Convert", "HEX file has incorrect address access (Addr=%08X Len=%d - non-Volatile memory)!");

// The data-file choice for a family the table does not know.
inline constexpr char kInternalErrorFamily[] =
    TOBRINE_TRANSLATE_NOOP("Convert", "Intenal Error (Err=%08X)");

}  // namespace tobrine::convert::text
