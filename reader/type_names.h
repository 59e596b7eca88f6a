// The short name of a variant type number, as a signature line shows it.
#pragma once

#include <cstdint>

namespace reader {

// The name of the whole variant type number `vt` (a VARTYPE, zero-extended):
// "int", "BSTR", "PTR", "ARRAY" ... or "Error" for a number without a name.
// No flag bits are masked off, so only 0x2000 alone reads "ARRAY", and any
// number outside 0..65535 reads "Error". The text is constant and never null.
const char* VARTYPENAME(std::int64_t vt);

}  // namespace reader
