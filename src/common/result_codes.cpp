#include "common/result_codes.h"

#include "common/format.h"

namespace tobrine::result {

std::string errorText(Code code) {
    return common::format("Error=0x%08X", code);
}

}  // namespace tobrine::result
