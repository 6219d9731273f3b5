// Opens arbitrary bytes as a project file: no crash, no read outside the input, no allocation
// beyond what the file can hold.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/message_sink.h"
#include "projects/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    tobrine::common::SilentSink sink;
    tobrine::projects::ProjectList list;
    list.setVerbose(1);
    tobrine::projects::readProjectFile(in, list, sink);
    // Whatever was accepted must lay out and build again.
    if (!list.empty()) {
        list.setGeometry({0x36, 0xFFFFFF, 0xFFFF});
        list.layOut(sink);
        list.releaseImages();
    }
    return 0;
}
