/*
 * Maps a variant type number to the short type name that a signature line shows, using an exact
 * switch with "Error" as the fallback.
 */
#include "reader/type_names.h"

namespace reader {

const char* VARTYPENAME(std::int64_t vt) {
    // Matched on the whole value: VT_ARRAY, VT_BYREF or VT_VECTOR combined
    // with a base type names nothing, and neither does VT_SAFEARRAY (27).
    switch (vt) {
        // Numbers 0, 1 and 15 fall to the default, and so does every number from 32 upward except
        // 0x2000.
        case 2: return "short";
        case 3: return "int";
        case 4: return "float";
        case 5: return "double";
        case 6: return "CY";
        case 7: return "DATE";
        case 8: return "BSTR";
        case 9: return "IDispatch";
        case 10: return "SCODE";
        case 11: return "VARIANT_BOOL";
        case 12: return "VARIANT";
        case 13: return "IUnknown";
        case 14: return "DECIMAL";
        case 16: return "char";
        case 17: return "BYTE";
        case 18: return "unsigned short";
        case 19: return "unsigned long";
        case 20: return "__int64";
        case 21: return "unsigned __int64";
        // Both 3 and 22 read "int", so the name alone does not tell these two types apart.
        case 22: return "int";
        case 23: return "unsigned int";
        case 24: return "void";
        case 25: return "HRESULT";
        case 26: return "PTR";
        case 28: return "CARRAY";
        case 29: return "USERDEFINED";
        case 30: return "char *";
        case 31: return "wchar *";
        case 0x2000: return "ARRAY";
        // The capital E differs from the kind lookups' "error", so an unnamed number shows one of
        // two spellings depending on which lookup it went through.
        default: return "Error";
    }
}

}  // namespace reader
