/*
 * Turns a result code into its "Error=0x%08X" text through translatePattern.
 */
#include "common/result_codes.h"

#include "common/translate.h"

namespace tobrine::result {

std::string errorText(Code code) {
    return common::translatePattern("Result", "Error=0x%08X").fill(code);
}

}  // namespace tobrine::result
