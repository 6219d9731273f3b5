/*
 * Holds the constant tables behind the TI selector and builder: the Spy-Bi-Wire groups with their
 * parts and part codes, and the memory maps keyed by group kind. A group's kind is looked up with
 * findTiMemoryMap, and a part's code is then looked up within that map with findTiPartMemory. Both
 * are linear scans that return the first match or nullptr. Several kinds can share one map, so
 * part codes must be unique within a map, not just within a group.
 */
#include "targets/ti_tables.h"

namespace tobrine::targets {
namespace {

// Part codes are not in name order (kG2x11 holds 11, 4, 12). The memory maps are searched by code,
// not by a row's position.
constexpr PartRow kF20x1[] = {{"MSP430F2001", 38}, {"MSP430F2011", 39}};
constexpr PartRow kF20x2[] = {{"MSP430F2002", 40}, {"MSP430F2012", 41}};
constexpr PartRow kF20x3[] = {{"MSP430F2003", 42}, {"MSP430F2013", 43}};
constexpr PartRow kF21x2[] = {{"MSP430F2112", 35}, {"MSP430F2122", 36}, {"MSP430F2132", 37}};
constexpr PartRow kF22x2[] = {{"MSP430F2232", 29}, {"MSP430F2252", 30}, {"MSP430F2272", 31}};
constexpr PartRow kF22x4[] = {{"MSP430F2234", 32}, {"MSP430F2254", 33}, {"MSP430F2274", 34}};
constexpr PartRow kF41x2[] = {{"MSP430F4132", 98}, {"MSP430F4152", 99}};
constexpr PartRow kG2x01[] = {{"MSP430G2001", 1}, {"MSP430G2101", 2}, {"MSP430G2201", 7}};
constexpr PartRow kG2x02[] = {
    {"MSP430G2102", 3}, {"MSP430G2202", 8}, {"MSP430G2302", 9}, {"MSP430G2402", 10}};
constexpr PartRow kG2x11[] = {{"MSP430G2011", 11}, {"MSP430G2111", 4}, {"MSP430G2211", 12}};
constexpr PartRow kG2x21[] = {{"MSP430G2021", 23}, {"MSP430G2121", 25}, {"MSP430G2221", 27}};
constexpr PartRow kG2x31[] = {{"MSP430G2031", 24}, {"MSP430G2131", 26}, {"MSP430G2231", 28}};
constexpr PartRow kG2x12[] = {
    {"MSP430G2112", 5}, {"MSP430G2212", 6}, {"MSP430G2312", 13}, {"MSP430G2412", 14}};
constexpr PartRow kG2x32[] = {
    {"MSP430G2132", 15}, {"MSP430G2232", 16}, {"MSP430G2332", 17}, {"MSP430G2432", 18}};
constexpr PartRow kG2x52[] = {
    {"MSP430G2152", 19}, {"MSP430G2252", 20}, {"MSP430G2352", 21}, {"MSP430G2452", 22}};

// Each row's kind is the key findTiMemoryMap searches, and every kind listed here appears in
// exactly one map below.
constexpr DeviceGroup kGroups[] = {
    {"MSP430F20x1", 10, kF20x1}, {"MSP430F20x2", 11, kF20x2}, {"MSP430F20x3", 12, kF20x3},
    {"MSP430F21x2", 14, kF21x2}, {"MSP430F22x2", 15, kF22x2}, {"MSP430F22x4", 16, kF22x4},
    {"MSP430F41x2", 24, kF41x2}, {"MSP430G2x01", 42, kG2x01}, {"MSP430G2x02", 43, kG2x02},
    {"MSP430G2x11", 44, kG2x11}, {"MSP430G2x21", 45, kG2x21}, {"MSP430G2x31", 46, kG2x31},
    {"MSP430G2x12", 47, kG2x12}, {"MSP430G2x32", 48, kG2x32}, {"MSP430G2x52", 49, kG2x52},
};

// Each set is seven bytes, copied into the block at ti_block::kFeatures. The two non-empty sets
// differ only in their fifth byte.
constexpr std::array<std::uint8_t, 7> kF20xxFeatures{1, 0, 1, 1, 0, 1, 1};
constexpr std::array<std::uint8_t, 7> kF2xxxFeatures{1, 0, 1, 1, 1, 1, 1};
constexpr std::array<std::uint8_t, 7> kNoFeatures{};

// These are the kind lists for the maps. Kinds 10 to 12 share a single map, as do kinds 47 and 48.
constexpr std::uint32_t kKinds10To12[] = {10, 11, 12};
constexpr std::uint32_t kKind14[] = {14};
constexpr std::uint32_t kKind15[] = {15};
constexpr std::uint32_t kKind16[] = {16};
constexpr std::uint32_t kKind24[] = {24};
constexpr std::uint32_t kKind42[] = {42};
constexpr std::uint32_t kKind43[] = {43};
constexpr std::uint32_t kKind44[] = {44};
constexpr std::uint32_t kKind45[] = {45};
constexpr std::uint32_t kKind46[] = {46};
constexpr std::uint32_t kKinds47And48[] = {47, 48};
constexpr std::uint32_t kKind49[] = {49};

// Parts 38, 40 and 42 have flash from 0xFC00, and parts 39, 41 and 43 from 0xF800. All six share
// RAM from 0x0200 to 0x027F.
constexpr TiPartMemory kF20xxMemory[] = {
    {38, 0x0200, 0x027F, 0xFC00}, {40, 0x0200, 0x027F, 0xFC00}, {42, 0x0200, 0x027F, 0xFC00},
    {39, 0x0200, 0x027F, 0xF800}, {41, 0x0200, 0x027F, 0xF800}, {43, 0x0200, 0x027F, 0xF800},
};
constexpr TiPartMemory kF21x2Memory[] = {
    {35, 0x0200, 0x02FF, 0xF800}, {36, 0x0200, 0x03FF, 0xF000}, {37, 0x0200, 0x03FF, 0xE000}};
constexpr TiPartMemory kF22x2Memory[] = {
    {29, 0x0200, 0x03FF, 0xE000}, {30, 0x0200, 0x03FF, 0xC000}, {31, 0x0200, 0x05FF, 0x8000}};
constexpr TiPartMemory kF22x4Memory[] = {
    {32, 0x0200, 0x03FF, 0xE000}, {33, 0x0200, 0x03FF, 0xC000}, {34, 0x0200, 0x05FF, 0x8000}};
constexpr TiPartMemory kF41x2Memory[] = {{98, 0x0200, 0x03FF, 0xC000},
                                         {99, 0x0200, 0x03FF, 0xE000}};
constexpr TiPartMemory kG2x01Memory[] = {
    {1, 0x0200, 0x027F, 0xFE00}, {2, 0x0200, 0x027F, 0xFC00}, {7, 0x0200, 0x027F, 0xF800}};
constexpr TiPartMemory kG2x02Memory[] = {{3, 0x0200, 0x027F, 0xFC00},
                                         {8, 0x0200, 0x02FF, 0xF800},
                                         {9, 0x0200, 0x02FF, 0xF000},
                                         {10, 0x0200, 0x02FF, 0xE000}};
constexpr TiPartMemory kG2x11Memory[] = {
    {11, 0x0200, 0x027F, 0xFE00}, {4, 0x0200, 0x027F, 0xFC00}, {12, 0x0200, 0x027F, 0xF800}};
constexpr TiPartMemory kG2x21Memory[] = {
    {23, 0x0200, 0x027F, 0xFE00}, {25, 0x0200, 0x027F, 0xFC00}, {27, 0x0200, 0x027F, 0xF800}};
constexpr TiPartMemory kG2x31Memory[] = {
    {24, 0x0200, 0x027F, 0xFE00}, {26, 0x0200, 0x027F, 0xFC00}, {28, 0x0200, 0x027F, 0xF800}};
// This map holds the parts of both the G2x12 and the G2x32 groups, because kinds 47 and 48 share
// it; each code appears once.
constexpr TiPartMemory kG2x12And32Memory[] = {
    {5, 0x0200, 0x027F, 0xFC00},  {15, 0x0200, 0x027F, 0xFC00}, {6, 0x0200, 0x02FF, 0xF800},
    {16, 0x0200, 0x02FF, 0xF800}, {13, 0x0200, 0x02FF, 0xF000}, {17, 0x0200, 0x02FF, 0xF000},
    {14, 0x0200, 0x02FF, 0xE000}, {18, 0x0200, 0x02FF, 0xE000},
};
constexpr TiPartMemory kG2x52Memory[] = {{19, 0x0200, 0x027F, 0xFC00},
                                         {20, 0x0200, 0x02FF, 0xF800},
                                         {21, 0x0200, 0x02FF, 0xF000},
                                         {22, 0x0200, 0x02FF, 0xE000}};

// Map order does not affect lookup, since no kind appears in two maps. Kinds 15 and 16 share a
// device ID but keep separate part tables.
constexpr TiMemoryMap kMemoryMaps[] = {
    {kKinds10To12, 0xF201, kF20xxFeatures, kF20xxMemory},
    {kKind14, 0xF213, kF2xxxFeatures, kF21x2Memory},
    {kKind15, 0xF227, kF2xxxFeatures, kF22x2Memory},
    {kKind16, 0xF227, kF2xxxFeatures, kF22x4Memory},
    {kKind24, 0x4152, kF2xxxFeatures, kF41x2Memory},
    {kKind42, 0xF201, kF20xxFeatures, kG2x01Memory},
    {kKind43, 0xF201, kF20xxFeatures, kG2x02Memory},
    {kKind44, 0xF201, kF20xxFeatures, kG2x11Memory},
    {kKind45, 0xF201, kF20xxFeatures, kG2x21Memory},
    {kKind46, 0xF201, kF20xxFeatures, kG2x31Memory},
    {kKinds47And48, 0xF201, kF20xxFeatures, kG2x12And32Memory},
    // The G2x52 group has never been given a device ID or feature bytes; zero is written
    // until the device firmware settles what it expects for these parts.
    {kKind49, 0x0000, kNoFeatures, kG2x52Memory},
};

}  // namespace

// These are spans over static tables, so they stay valid for the whole program run.
std::span<const DeviceGroup> tiGroups() {
    return kGroups;
}

std::span<const TiMemoryMap> tiMemoryMaps() {
    return kMemoryMaps;
}

// For kind 12 the scan reaches the first map, whose kinds are 10, 11 and 12, and returns it. Kind
// 13 matches nothing and gives nullptr.
const TiMemoryMap* findTiMemoryMap(std::uint32_t kind) {
    for (const auto& map : kMemoryMaps) {
        for (std::uint32_t k : map.kinds) {
            if (k == kind) return &map;
        }
    }
    return nullptr;
}

// The match is on part code only. In the shared map for kinds 47 and 48, code 16 finds RAM from
// 0x0200 to 0x02FF and flash from 0xF800.
const TiPartMemory* findTiPartMemory(const TiMemoryMap& map, std::uint16_t partCode) {
    for (const auto& part : map.parts) {
        if (part.partCode == partCode) return &part;
    }
    return nullptr;
}

}  // namespace tobrine::targets
