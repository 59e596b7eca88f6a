// The words a signature line shows for the kind, invocation kind and calling
// convention of a function and for the flags of a parameter.
//
// Each lookup hands back a constant text that is never null; a number that
// its table does not name gives "error" (lower case).
#pragma once

#include <cstdint>

namespace reader {

// FUNCDESC::funckind, matched whole: "virtual" (FUNC_PUREVIRTUAL), "static",
// "dispatch"; FUNC_VIRTUAL and FUNC_NONVIRTUAL read "error".
const char* FUNCKINDNAME(std::int32_t funckind);

// FUNCDESC::invkind, matched whole (one value, not a set of bits): "FUNC",
// "PROPERTYGET", "PROPERTYPUT", "PROPERTYPUTREF".
const char* INVOKEKINDNAME(std::int32_t invkind);

// FUNCDESC::callconv, matched whole: "CDECL", "PASCAL", "STDCALL".
const char* CALLCONVNAME(std::int32_t callconv);

// A parameter's wParamFlags: one name only, that of the highest of the bits
// 0x01..0x40 that is set ("[in]" .. "[custom]"); the empty text for 0; "error"
// when only bits above 0x40 are set.
const char* PARAMFLAGNAME(std::uint16_t flags);

}  // namespace reader
