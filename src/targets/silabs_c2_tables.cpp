/*
 * Holds the Silicon Labs C2 part tables and the lookups over them. Parts sit in 28 groups for the
 * selectors and are numbered 1 to 209 in one run. A part's number selects a line row (device ID,
 * interface bytes, register writes) by range and a geometry row (flash size, paging, lock bytes)
 * from a set of ranges. Lookups return pointers into static data, or null when no row holds the
 * number.
 */
#include "targets/silabs_c2_tables.h"

namespace tobrine::targets {
namespace {

// Codes run without a gap from 1 here to 209 in kF93x, in group order; the line and geometry
// tables refer to parts only by these numbers, so renumbering a part means moving it in those
// ranges too.
constexpr PartRow kF30x[] = {
    {"C8051F300", 1}, {"C8051F301", 2}, {"C8051F302", 3},
    {"C8051F303", 4}, {"C8051F304", 5}, {"C8051F305", 6},
};
constexpr PartRow kF31x[] = {
    {"C8051F310", 7},  {"C8051F311", 8},  {"C8051F312", 9},  {"C8051F313", 10},
    {"C8051F314", 11}, {"C8051F315", 12}, {"C8051F316", 13}, {"C8051F317", 14},
};
// These four codes, 15 to 18, are split by the line table into 15 to 16 and 17 to 18 with
// different device IDs.
constexpr PartRow kF32x[] = {
    {"C8051F320", 15},
    {"C8051F321", 16},
    {"C8051F326", 17},
    {"C8051F327", 18},
};
constexpr PartRow kF33x[] = {
    {"C8051F330", 19}, {"C8051F331", 20}, {"C8051F332", 21}, {"C8051F333", 22}, {"C8051F334", 23},
    {"C8051F335", 24}, {"C8051F336", 25}, {"C8051F337", 26}, {"C8051F338", 27}, {"C8051F339", 28},
};
constexpr PartRow kF34x[] = {
    {"C8051F340", 29}, {"C8051F341", 30}, {"C8051F342", 31}, {"C8051F343", 32}, {"C8051F344", 33},
    {"C8051F345", 34}, {"C8051F346", 35}, {"C8051F347", 36}, {"C8051F348", 37}, {"C8051F349", 38},
    {"C8051F34A", 39}, {"C8051F34B", 40}, {"C8051F34C", 41}, {"C8051F34D", 42},
};
constexpr PartRow kF35x[] = {
    {"C8051F350", 43},
    {"C8051F351", 44},
    {"C8051F352", 45},
    {"C8051F353", 46},
};
constexpr PartRow kF36x[] = {
    {"C8051F360", 47}, {"C8051F361", 48}, {"C8051F362", 49}, {"C8051F363", 50}, {"C8051F364", 51},
    {"C8051F365", 52}, {"C8051F366", 53}, {"C8051F367", 54}, {"C8051F368", 55}, {"C8051F369", 56},
};
constexpr PartRow kF41x[] = {
    {"C8051F410", 57},
    {"C8051F411", 58},
    {"C8051F412", 59},
    {"C8051F413", 60},
};
constexpr PartRow kF50x[] = {
    {"C8051F500", 61}, {"C8051F501", 62}, {"C8051F502", 63}, {"C8051F503", 64}, {"C8051F504", 65},
    {"C8051F505", 66}, {"C8051F506", 67}, {"C8051F507", 68}, {"C8051F508", 69}, {"C8051F509", 70},
};
constexpr PartRow kF51x[] = {
    {"C8051F510", 71},
    {"C8051F511", 72},
};
constexpr PartRow kF52x[] = {
    {"C8051F520", 73}, {"C8051F521", 74}, {"C8051F523", 75},
    {"C8051F524", 76}, {"C8051F526", 77}, {"C8051F527", 78},
};
constexpr PartRow kF53x[] = {
    {"C8051F530", 79}, {"C8051F531", 80}, {"C8051F532", 81}, {"C8051F533", 82},
    {"C8051F534", 83}, {"C8051F536", 84}, {"C8051F537", 85},
};
constexpr PartRow kF54x[] = {
    {"C8051F540", 86}, {"C8051F541", 87}, {"C8051F542", 88}, {"C8051F543", 89},
    {"C8051F544", 90}, {"C8051F545", 91}, {"C8051F546", 92}, {"C8051F547", 93},
};
constexpr PartRow kF55x[] = {
    {"C8051F550", 94}, {"C8051F551", 95}, {"C8051F552", 96},  {"C8051F553", 97},
    {"C8051F554", 98}, {"C8051F555", 99}, {"C8051F556", 100}, {"C8051F557", 101},
};
constexpr PartRow kF56x[] = {
    {"C8051F560", 102}, {"C8051F561", 103}, {"C8051F562", 104}, {"C8051F563", 105},
    {"C8051F564", 106}, {"C8051F565", 107}, {"C8051F566", 108}, {"C8051F567", 109},
    {"C8051F568", 110}, {"C8051F569", 111},
};
constexpr PartRow kF57x[] = {
    {"C8051F570", 112}, {"C8051F571", 113}, {"C8051F572", 114},
    {"C8051F573", 115}, {"C8051F574", 116}, {"C8051F575", 117},
};
constexpr PartRow kF58x[] = {
    {"C8051F580", 118}, {"C8051F581", 119}, {"C8051F582", 120}, {"C8051F583", 121},
    {"C8051F584", 122}, {"C8051F585", 123}, {"C8051F586", 124}, {"C8051F587", 125},
    {"C8051F588", 126}, {"C8051F589", 127},
};
constexpr PartRow kF59x[] = {
    {"C8051F590", 128},
    {"C8051F591", 129},
};
// Codes 130 to 149, the three T6 groups, appear in no flash geometry set and are found only in the
// OTP table; their line rows carry zero interface bytes and no writes.
constexpr PartRow kT60x[] = {
    {"C8051T600", 130}, {"C8051T601", 131}, {"C8051T602", 132},
    {"C8051T603", 133}, {"C8051T604", 134}, {"C8051T605", 135},
};
constexpr PartRow kT61x[] = {
    {"C8051T610", 136}, {"C8051T611", 137}, {"C8051T612", 138}, {"C8051T613", 139},
    {"C8051T614", 140}, {"C8051T615", 141}, {"C8051T616", 142}, {"C8051T617", 143},
};
constexpr PartRow kT63x[] = {
    {"C8051T630", 144}, {"C8051T631", 145}, {"C8051T632", 146},
    {"C8051T633", 147}, {"C8051T634", 148}, {"C8051T635", 149},
};
constexpr PartRow kF70x[] = {
    {"C8051F700", 150}, {"C8051F701", 151}, {"C8051F702", 152}, {"C8051F703", 153},
    {"C8051F704", 154}, {"C8051F705", 155}, {"C8051F706", 156}, {"C8051F707", 157},
    {"C8051F708", 158}, {"C8051F709", 159},
};
constexpr PartRow kF71x[] = {
    {"C8051F710", 160}, {"C8051F711", 161}, {"C8051F712", 162},
    {"C8051F713", 163}, {"C8051F714", 164}, {"C8051F715", 165},
};
// The largest group, 36 parts with codes 166 to 201, is split by geometry into 166 to 177, 178 to
// 195 and 196 to 201.
constexpr PartRow kF8xx[] = {
    {"C8051F800", 166}, {"C8051F801", 167}, {"C8051F802", 168}, {"C8051F803", 169},
    {"C8051F804", 170}, {"C8051F805", 171}, {"C8051F806", 172}, {"C8051F807", 173},
    {"C8051F808", 174}, {"C8051F809", 175}, {"C8051F810", 176}, {"C8051F811", 177},
    {"C8051F812", 178}, {"C8051F813", 179}, {"C8051F814", 180}, {"C8051F815", 181},
    {"C8051F816", 182}, {"C8051F817", 183}, {"C8051F818", 184}, {"C8051F819", 185},
    {"C8051F820", 186}, {"C8051F821", 187}, {"C8051F822", 188}, {"C8051F823", 189},
    {"C8051F824", 190}, {"C8051F825", 191}, {"C8051F826", 192}, {"C8051F827", 193},
    {"C8051F828", 194}, {"C8051F829", 195}, {"C8051F830", 196}, {"C8051F831", 197},
    {"C8051F832", 198}, {"C8051F833", 199}, {"C8051F834", 200}, {"C8051F835", 201},
};
constexpr PartRow kF90x[] = {
    {"C8051F901", 202},
    {"C8051F902", 203},
};
constexpr PartRow kF91x[] = {
    {"C8051F911", 204},
    {"C8051F912", 205},
};
constexpr PartRow kF92x[] = {
    {"C8051F920", 206},
    {"C8051F921", 207},
};
constexpr PartRow kF93x[] = {
    {"C8051F930", 208},
    {"C8051F931", 209},
};

// Every kind here is 0. The group and part indices given to findPart count into this array and
// each part array, so reordering changes which part an index picks.
constexpr DeviceGroup kGroups[] = {
    {"C8051F30x", 0, kF30x}, {"C8051F31x", 0, kF31x}, {"C8051F32x", 0, kF32x},
    {"C8051F33x", 0, kF33x}, {"C8051F34x", 0, kF34x}, {"C8051F35x", 0, kF35x},
    {"C8051F36x", 0, kF36x}, {"C8051F41x", 0, kF41x}, {"C8051F50x", 0, kF50x},
    {"C8051F51x", 0, kF51x}, {"C8051F52x", 0, kF52x}, {"C8051F53x", 0, kF53x},
    {"C8051F54x", 0, kF54x}, {"C8051F55x", 0, kF55x}, {"C8051F56x", 0, kF56x},
    {"C8051F57x", 0, kF57x}, {"C8051F58x", 0, kF58x}, {"C8051F59x", 0, kF59x},
    {"C8051T60x", 0, kT60x}, {"C8051T61x", 0, kT61x}, {"C8051T63x", 0, kT63x},
    {"C8051F70x", 0, kF70x}, {"C8051F71x", 0, kF71x}, {"C8051F8xx", 0, kF8xx},
    {"C8051F90x", 0, kF90x}, {"C8051F91x", 0, kF91x}, {"C8051F92x", 0, kF92x},
    {"C8051F93x", 0, kF93x},
};

using Bytes = std::array<std::uint8_t, 5>;
using Writes = std::array<C2RegisterWrite, 4>;

// Five-byte interface sequences, copied unchanged into bytes 57 to 61 of the block; several lines
// share one.
constexpr Bytes kB4{0x00, 0x01, 0x02, 0xB4, 0x00};
constexpr Bytes kB4A7{0x00, 0x01, 0x02, 0xB4, 0xA7};
constexpr Bytes kAD{0x00, 0x01, 0x02, 0xAD, 0x00};
constexpr Bytes kBF{0x00, 0x01, 0x02, 0xBF, 0x00};
constexpr Bytes kBFA7{0x00, 0x01, 0x02, 0xBF, 0xA7};
constexpr Bytes kNone{};

// Each list holds up to four (page, address, value) writes; a list given fewer, like this one with
// two, has its remaining entries zero.
constexpr Writes kF30xWrites{{{0, 0xEF, 0x02}, {0, 0xB2, 0x07}}};
constexpr Writes kF31xWrites{{{0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0, 0xB2, 0x83}}};
constexpr Writes kF34xWrites{{{0, 0xB6, 0x80}, {0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0, 0xB2, 0x83}}};
constexpr Writes kF35xWrites{{{0, 0xB6, 0x00}, {0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0, 0xB2, 0x83}}};
constexpr Writes kF36xWrites{{{0, 0xB6, 0x00}, {0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0, 0xB7, 0x83}}};
constexpr Writes kF41xWrites{{{0, 0xB6, 0x00}, {0, 0xFF, 0xA0}, {0, 0xEF, 0x02}, {0, 0xB2, 0x87}}};
constexpr Writes kF50xWrites{{{0, 0xB6, 0x00}, {0, 0xFF, 0xA0}, {0, 0xEF, 0x02}, {0, 0xA1, 0xC7}}};
constexpr Writes kF52xWrites{{{0, 0xFF, 0xA0}, {0, 0xEF, 0x02}, {0, 0xB2, 0xC7}}};
constexpr Writes kF54xWrites{
    {{0, 0xB6, 0x00}, {0, 0xFF, 0xA0}, {0, 0xEF, 0x02}, {0x0F, 0xA1, 0xC7}}};
constexpr Writes kNoWrites{};
constexpr Writes kF70xWrites{
    {{0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0x0F, 0xA9, 0x83}, {0x0F, 0xBD, 0x00}}};
constexpr Writes kF8xxWrites{
    {{0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0x0F, 0xB2, 0x83}, {0x0F, 0xA9, 0x00}}};
constexpr Writes kF90xWrites{{{0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0, 0xA9, 0x04}, {0, 0xB2, 0x80}}};
constexpr Writes kF92xWrites{{{0, 0xFF, 0x80}, {0, 0xEF, 0x02}, {0, 0xA9, 0x04}, {0, 0xB2, 0xBF}}};

// Each row gives a first and last code, a device ID, interface bytes, a write count and writes.
// The ranges run back to back from 1 to 209 with no gap or overlap. Several groups can share a
// row: 94 to 117 spans F55x, F56x and F57x.
constexpr C2Line kLines[] = {
    {1, 6, 0x04, kB4, 2, kF30xWrites},       {7, 14, 0x08, kB4, 3, kF31xWrites},
    {15, 16, 0x09, kB4, 3, kF31xWrites},     {17, 18, 0x0D, kB4, 3, kF31xWrites},
    {19, 24, 0x0A, kB4, 3, kF31xWrites},     {25, 28, 0x14, kB4, 3, kF31xWrites},
    {29, 42, 0x0F, kAD, 4, kF34xWrites},     {43, 46, 0x0B, kB4, 4, kF35xWrites},
    {47, 56, 0x12, kBF, 4, kF36xWrites},     {57, 60, 0x0C, kB4, 4, kF41xWrites},
    {61, 72, 0x1C, kB4A7, 5, kF50xWrites},   {73, 85, 0x11, kB4, 3, kF52xWrites},
    {86, 93, 0x21, kB4A7, 5, kF54xWrites},   {94, 117, 0x22, kB4A7, 5, kF54xWrites},
    {118, 129, 0x20, kB4A7, 5, kF54xWrites}, {130, 135, 0x10, kNone, 0, kNoWrites},
    {136, 143, 0x13, kNone, 0, kNoWrites},   {144, 149, 0x17, kNone, 0, kNoWrites},
    {150, 165, 0x1E, kBFA7, 4, kF70xWrites}, {166, 201, 0x23, kBF, 4, kF8xxWrites},
    {202, 205, 0x1F, kB4A7, 4, kF90xWrites}, {206, 209, 0x16, kB4A7, 4, kF92xWrites},
};

// Code sets for the flash geometry rows: a set gathers scattered codes from several lines, so 1 to
// 4, 19 to 20, 43 to 46, 73 to 74 and 79 to 80 all get the same 8192-byte row.
constexpr C2CodeRange k8kTop1DFF[] = {{1, 4}, {19, 20}, {43, 46}, {73, 74}, {79, 80}};
constexpr C2CodeRange k4kTop0FFF[] = {{5, 5}, {21, 22}, {75, 76}, {82, 83}};
constexpr C2CodeRange k2kTop07FF[] = {{6, 6}, {23, 24}, {77, 78}, {81, 81}, {84, 85}};
constexpr C2CodeRange k16kTop3DFF[] = {{7, 8}, {13, 18}, {25, 28}};
constexpr C2CodeRange k8kTop1FFF[] = {{9, 12}, {90, 93}, {178, 195}};
constexpr C2CodeRange k64kTopFBFF[] = {{29, 29}, {31, 31}, {33, 33}, {35, 35},
                                       {39, 39}, {41, 42}, {61, 64}, {69, 70}};
constexpr C2CodeRange k32kTop7FFF[] = {{30, 30}, {32, 32}, {34, 34}, {36, 38},
                                       {40, 40}, {65, 68}, {71, 72}};
constexpr C2CodeRange k32k1kPages[] = {{47, 54}};
constexpr C2CodeRange k16k1kPages[] = {{55, 56}};
constexpr C2CodeRange k32kTop7DFF[] = {{57, 58}};
constexpr C2CodeRange k16kTop3FFF[] = {{59, 60},   {98, 101},  {106, 109}, {114, 117},
                                       {152, 153}, {156, 157}, {166, 177}};
constexpr C2CodeRange k16kTop3BFF[] = {{86, 89}};
constexpr C2CodeRange k32kTop7BFF[] = {{94, 97}, {102, 105}, {110, 113}};
// Together the 128k and 96k sets cover the F58x and F59x codes 118 to 129; their rows are the only
// flash rows whose lock addresses need more than 16 bits.
constexpr C2CodeRange k128k[] = {{118, 121}, {126, 127}};
constexpr C2CodeRange k96k[] = {{122, 125}, {128, 129}};
constexpr C2CodeRange k15k[] = {{150, 151}, {154, 155}};
// Codes 158 to 165 have the one flash row whose two lock addresses, 0x1E00 and 0x1FFE, are not
// adjacent.
constexpr C2CodeRange k8kF70x[] = {{158, 165}};
constexpr C2CodeRange k4kF8xx[] = {{196, 201}};
constexpr C2CodeRange k8kF90x[] = {{202, 203}};
constexpr C2CodeRange k16kF91x[] = {{204, 205}};
constexpr C2CodeRange k32kF92x[] = {{206, 207}};
constexpr C2CodeRange k64kF93x[] = {{208, 209}};

// Each row gives a code set, flash size, page size, page count and first and last lock addresses,
// all copied into the block. In most rows the size equals pages times page size: 16 x 512 = 8192
// in the first, and 30 x 512 = 15360 in the 15k row.
constexpr C2Geometry kFlashGeometry[] = {
    {k8kTop1DFF, 8192, 512, 16, 0x1DFE, 0x1DFF},
    {k4kTop0FFF, 4096, 512, 8, 0x0FFE, 0x0FFF},
    {k2kTop07FF, 2048, 512, 4, 0x07FE, 0x07FF},
    {k16kTop3DFF, 16384, 512, 32, 0x3DFE, 0x3DFF},
    {k8kTop1FFF, 8192, 512, 16, 0x1FFE, 0x1FFF},
    {k64kTopFBFF, 65536, 512, 128, 0xFBFE, 0xFBFF},
    {k32kTop7FFF, 32768, 512, 64, 0x7FFE, 0x7FFF},
    {k32k1kPages, 32768, 1024, 32, 0x7BFE, 0x7BFF},
    {k16k1kPages, 16384, 1024, 16, 0x3FFE, 0x3FFF},
    {k32kTop7DFF, 32768, 512, 64, 0x7DFE, 0x7DFF},
    {k16kTop3FFF, 16384, 512, 32, 0x3FFE, 0x3FFF},
    {k16kTop3BFF, 16384, 512, 32, 0x3BFE, 0x3BFF},
    {k32kTop7BFF, 32768, 512, 64, 0x7BFE, 0x7BFF},
    {k128k, 131072, 512, 256, 0x1FBFE, 0x1FBFF},
    {k96k, 98304, 512, 192, 0x17FFE, 0x17FFF},
    {k15k, 15360, 512, 30, 0x3BFE, 0x3BFF},
    {k8kF70x, 8192, 512, 16, 0x1E00, 0x1FFE},
    // Four pages of 512 bytes for 4096 bytes: the device firmware's own values, kept.
    {k4kF8xx, 4096, 512, 4, 0x0FFE, 0x0FFF},
    {k8kF90x, 8192, 1024, 8, 0x1FFE, 0x1FFF},
    {k16kF91x, 16384, 1024, 16, 0x3BFE, 0x3BFF},
    {k32kF92x, 32768, 1024, 32, 0x7FFE, 0x7FFF},
    {k64kF93x, 65536, 1024, 64, 0xFBFE, 0xFBFF},
};

// Code sets for the OTP parts 130 to 149; the first three each pair a T60x range with a T63x
// range, and the last two hold only T61x codes.
constexpr C2CodeRange kOtp8k8k[] = {{130, 131}, {144, 145}};
constexpr C2CodeRange kOtp4k8k[] = {{132, 133}, {146, 147}};
constexpr C2CodeRange kOtp2k8k[] = {{134, 135}, {148, 149}};
constexpr C2CodeRange kOtp16k16k[] = {{136, 137}, {142, 143}};
constexpr C2CodeRange kOtp8k16k[] = {{138, 141}};

// Here the page size column repeats the first lock address and the page count is 1. The first row
// writes flash size 8192, page size 0x1DFF, one page, and lock addresses 0x1DFF and 0x1FFF.
constexpr C2Geometry kOtpGeometry[] = {
    {kOtp8k8k, 8192, 0x1DFF, 1, 0x1DFF, 0x1FFF},  {kOtp4k8k, 4096, 0x0FFF, 1, 0x0FFF, 0x1FFF},
    {kOtp2k8k, 2048, 0x07FF, 1, 0x07FF, 0x1FFF},  {kOtp16k16k, 16384, 0x3DFF, 1, 0x3DFF, 0x3FFF},
    {kOtp8k16k, 8192, 0x1FFF, 1, 0x1FFF, 0x3FFF},
};

// Scans rows in table order and each row's ranges in order, returning the first row whose
// inclusive range holds code; a code in no range gives null.
const C2Geometry* findIn(std::span<const C2Geometry> table, std::uint16_t code) {
    for (const auto& row : table) {
        for (const auto& range : row.codes) {
            if (code >= range.first && code <= range.last) return &row;
        }
    }
    return nullptr;
}

}  // namespace

// The arrays are namespace-scope constexpr objects with static storage, so the returned spans stay
// valid for the whole run.
std::span<const DeviceGroup> siliconLabsC2Groups() {
    return kGroups;
}
std::span<const C2Line> c2Lines() {
    return kLines;
}
std::span<const C2Geometry> c2FlashGeometry() {
    return kFlashGeometry;
}
std::span<const C2Geometry> c2OtpGeometry() {
    return kOtpGeometry;
}

// Linear search by inclusive range; with the ranges back to back, every code from 1 to 209 finds
// its row, and 0 or anything above 209 gives null.
const C2Line* findC2Line(std::uint16_t code) {
    for (const auto& line : kLines) {
        if (code >= line.firstCode && code <= line.lastCode) return &line;
    }
    return nullptr;
}

// Flash rows are searched first, then OTP rows. The two tables share no code, so the order affects
// only cost: code 130 misses every flash row and finds the first OTP row.
const C2Geometry* findC2Geometry(std::uint16_t code) {
    if (const C2Geometry* row = findIn(kFlashGeometry, code)) return row;
    return findIn(kOtpGeometry, code);
}

}  // namespace tobrine::targets
