/*
 * Turns the numbers of a function description and the flags of a parameter into fixed texts by
 * exact match, with kUnknown for any number a table does not name.
 */
#include "reader/kind_names.h"

#include <array>

namespace reader {

namespace {

constexpr const char* kUnknown = "error";

}  // namespace

const char* FUNCKINDNAME(std::int32_t funckind) {
    switch (funckind) {
        case 1: return "virtual";
        case 3: return "static";
        case 4: return "dispatch";
        default: return kUnknown;
    }
}

const char* INVOKEKINDNAME(std::int32_t invkind) {
    switch (invkind) {
        case 1: return "FUNC";
        case 2: return "PROPERTYGET";
        case 4: return "PROPERTYPUT";
        case 8: return "PROPERTYPUTREF";
        default: return kUnknown;
    }
}

const char* CALLCONVNAME(std::int32_t callconv) {
    switch (callconv) {
        case 1: return "CDECL";
        case 2: return "PASCAL";
        case 4: return "STDCALL";
        default: return kUnknown;
    }
}

const char* PARAMFLAGNAME(std::uint16_t flags) {
    // Highest bit first: the first one set gives the name.
    struct Flag {
        std::uint16_t bit;
        const char* name;
    };
    static constexpr std::array<Flag, 7> kByPrecedence{{
        {0x40, "[custom]"},
        {0x20, "[defaultvalue]"},
        {0x10, "[optional]"},
        {0x08, "[retval]"},
        {0x04, "[lcid]"},
        {0x02, "[out]"},
        {0x01, "[in]"},
    }};
    // With flags 0x11, the loop reaches 0x10 before 0x01 and returns "[optional]"; with 0x80
    // alone, no entry matches and the loop falls through.
    for (const Flag& flag : kByPrecedence) {
        if (flags & flag.bit) return flag.name;
    }
    // No bits set gives the empty text, so a parameter without flags shows nothing between its two
    // separators.
    return flags == 0 ? "" : kUnknown;
}

}  // namespace reader
