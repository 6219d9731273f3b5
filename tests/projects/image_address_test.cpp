#include "projects/image_address.h"

#include <gtest/gtest.h>

namespace tobrine::projects {
namespace {

// Two image blocks: 4 bytes from 0x1000 and 2 bytes from 0x8000, then the end block.
ProjectRecord twoBlockRecord() {
    ProjectRecord r;
    r.assignImages({0x41, 0, 0, 4, 0, 0, 0x10, 0x00, 1, 2, 3, 4,  //
                    0x41, 0, 0, 2, 0, 0, 0x80, 0x00, 5, 6,        //
                    0x41, 0, 0, 0, 0, 0, 0,    0},
                   std::vector<std::uint8_t>(16, 0xAA));
    return r;
}

TEST(DataFileAddress, DataBytesMapToTheirBlockAddress) {
    const ProjectRecord r = twoBlockRecord();
    const std::uint32_t data = static_cast<std::uint32_t>(r.dataOffset);
    const struct {
        std::uint32_t offset;
        std::optional<std::uint32_t> address;
    } cases[] = {
        {data + 8, 0x1000},
        {data + 11, 0x1003},
        {data + 20, 0x8000},
        {data + 21, 0x8001},
        {5, std::nullopt},                        // header
        {data + 1, std::nullopt},                 // a block header
        {data + 13, std::nullopt},                // the second block's header
        {data + 24, std::nullopt},                // the end block
        {r.targetBlockOffset + 2, std::nullopt},  // the target block
    };
    for (const auto& c : cases) EXPECT_EQ(dataFileAddress(r, c.offset), c.address) << c.offset;

    ProjectRecord svf = twoBlockRecord();
    svf.svf = 1;  // translated byte code has no file address
    EXPECT_EQ(dataFileAddress(svf, data + 8), std::nullopt);
}

}  // namespace
}  // namespace tobrine::projects
