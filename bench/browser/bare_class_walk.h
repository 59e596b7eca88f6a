// The registry calls of the program's class walk, made bare: no rows, no
// texts kept, nothing shown. The floor that the start-up benchmark measures
// the program against.
#pragma once

#include <cstddef>

namespace bench {

struct WalkCount {
    std::size_t classIds = 0;  // subkeys of HKEY_CLASSES_ROOT\CLSID met
    std::size_t rows = 0;      // of them, classes the program lists (a ProgID that is not blank)
};

// Walks HKEY_CLASSES_ROOT\CLSID as the program does: for each class id the
// class key, its ProgID query and, for each listed class, the read of its
// InprocServer32 default value, with the same calls and buffer sizes.
WalkCount bareClassWalk();

}  // namespace bench
