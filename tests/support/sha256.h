#pragma once

#include "records/sha256.h"

namespace tobrine::testing {

// The golden tables hold large outputs as their SHA-256 (what sha256sum prints).
using records::sha256Hex;

}  // namespace tobrine::testing
