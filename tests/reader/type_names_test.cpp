/*
 * Tests VARTYPENAME, which maps a whole 64-bit type number to a short constant text. Only an exact
 * match with a table row gives a name; VT_EMPTY, VT_NULL, gaps in the table, flag bits combined
 * with a base type, values above 16 bits and negative values all give "Error". The second test
 * walks every 16-bit value and checks that the result is never empty, never longer than 16
 * characters, and is the same pointer on a repeated call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "reader/type_names.h"

using reader::VARTYPENAME;

TEST(TypeNames, EveryNumberOfTheTableAndItsNeighbours) {
    struct Case {
        std::int64_t vt;
        const char* expected;
    };
    // Numbers on both sides of each run of rows are included, so an off-by-one table bound shows
    // here.
    const Case cases[] = {
        {0, "Error"},  // VT_EMPTY
        {1, "Error"},  // VT_NULL
        {2, "short"},
        {3, "int"},
        {4, "float"},
        {5, "double"},
        {6, "CY"},
        {7, "DATE"},
        {8, "BSTR"},
        {9, "IDispatch"},
        {10, "SCODE"},
        {11, "VARIANT_BOOL"},
        {12, "VARIANT"},
        {13, "IUnknown"},
        {14, "DECIMAL"},
        {15, "Error"},  // no standard value
        {16, "char"},
        {17, "BYTE"},
        {18, "unsigned short"},
        {19, "unsigned long"},
        {20, "__int64"},
        {21, "unsigned __int64"},
        {22, "int"},
        {23, "unsigned int"},
        {24, "void"},
        {25, "HRESULT"},
        {26, "PTR"},
        {27, "Error"},  // VT_SAFEARRAY has no row
        {28, "CARRAY"},
        {29, "USERDEFINED"},
        {30, "char *"},
        {31, "wchar *"},
        {32, "Error"},
        {36, "Error"},    // VT_RECORD
        {4096, "Error"},  // VT_VECTOR
        {8191, "Error"},
        {8192, "ARRAY"},  // VT_ARRAY alone
        {8193, "Error"},
        {0x2008, "Error"},  // VT_ARRAY | VT_BSTR: flags are never masked off
        {0x4003, "Error"},  // VT_BYREF | VT_I4
        {0x4000, "Error"},  // VT_BYREF alone
        {0x8000, "Error"},  // VT_RESERVED
        {65535, "Error"},   // VT_ILLEGAL
        {73728, "Error"},   // 0x12000: the whole value counts, not its low 16 bits
        {65536 + 3, "Error"},
        {-1, "Error"},
        {-65536 + 8192, "Error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(VARTYPENAME(c.vt), c.expected) << "vt " << c.vt;
}

TEST(TypeNames, SameNumberGivesTheSameConstantText) {
    for (std::int64_t vt = 0; vt <= 0xFFFF; ++vt) {
        const char* const first = VARTYPENAME(vt);
        ASSERT_NE(first, nullptr);
        ASSERT_GT(std::string(first).size(), 0u);
        ASSERT_LE(std::string(first).size(), 16u);
        // The same pointer both times, not a freshly built buffer, so a caller may hold the text
        // without copying it.
        ASSERT_EQ(VARTYPENAME(vt), first) << "vt " << vt;
    }
}
