// Turning a wide name that COM hands over into 8-bit text in the process's
// ANSI code page.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <wtypes.h>

namespace reader {

// One exactly-sized block holding a zero-terminated ANSI name.
struct AnsiName {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;  // bytes in the block, terminating zero included

    const char* c_str() const { return bytes.get(); }
    // The text before the first zero byte.
    std::string_view view() const { return bytes.get(); }
};

// Converts `name` (read up to its first zero character; null reads as the
// empty name) with WideCharToMultiByte and CP_ACP: one measuring call, one
// block of exactly the measured size, one converting call. The name is
// converted in full whatever its length. Never fails; the block always ends
// in a zero byte. The wide name is neither changed nor freed.
AnsiName BSTRTOANSI(const OLECHAR* name);

}  // namespace reader
