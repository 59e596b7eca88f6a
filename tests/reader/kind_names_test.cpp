/*
 * Pins the text the reader's kind-naming functions give for each value, including negatives and
 * values past the known range. Each test walks a table of value and expected text, so a new case
 * is one more row. The failure message carries the value, printed in hex for flags.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "reader/kind_names.h"

namespace {

struct Case {
    std::int32_t value;
    const char* expected;
};

}  // namespace

// Only 1, 3 and 4 have names; every other value, negative or beyond the range, comes back as
// "error".
TEST(KindNames, FunctionKinds) {
    const Case cases[] = {
        {0, "error"},    // FUNC_VIRTUAL
        {1, "virtual"},  // FUNC_PUREVIRTUAL
        {2, "error"},    // FUNC_NONVIRTUAL
        {3, "static"},
        {4, "dispatch"},
        {5, "error"},
        {-1, "error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(reader::FUNCKINDNAME(c.value), c.expected) << c.value;
}

// Each name answers exactly one bit, so combinations such as 3 (1|2) or 12 (4|8) are errors and
// are never spelled out as lists.
TEST(KindNames, InvocationKindsAreSingleValuesNotSets) {
    const Case cases[] = {
        {1, "FUNC"},         {2, "PROPERTYGET"}, {4, "PROPERTYPUT"}, {8, "PROPERTYPUTREF"},
        {0, "error"},        {3, "error"},       {5, "error"},       {6, "error"},
        {7, "error"},        {9, "error"},       {12, "error"},      {16, "error"},
        {-1, "error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(reader::INVOKEKINDNAME(c.value), c.expected) << c.value;
}

TEST(KindNames, CallingConventions) {
    const Case cases[] = {
        {0, "error"},  // CC_FASTCALL
        {1, "CDECL"},
        {2, "PASCAL"},
        {3, "error"},  // CC_MACPASCAL
        {4, "STDCALL"},
        {5, "error"},  // CC_FPFASTCALL
        {6, "error"},  // CC_SYSCALL
        {7, "error"},  // CC_MPWCDECL
        {8, "error"},  // CC_MPWPASCAL
        {9, "error"},
        {-4, "error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(reader::CALLCONVNAME(c.value), c.expected) << c.value;
}

// The name follows the highest set bit among 0x01 to 0x40: 0x31 holds 0x20, 0x10 and 0x01, so it
// reads "[defaultvalue]". No bit set gives the empty text, and higher bits alone give "error".
TEST(KindNames, ParameterFlagsGiveTheHighestOfTheSevenBits) {
    struct FlagCase {
        std::uint16_t flags;
        const char* expected;
    };
    const FlagCase cases[] = {
        {0x00, ""},
        {0x01, "[in]"},
        {0x02, "[out]"},
        {0x03, "[out]"},  // in and out together: the higher bit alone
        {0x04, "[lcid]"},
        {0x05, "[lcid]"},
        {0x08, "[retval]"},
        {0x0A, "[retval]"},
        {0x10, "[optional]"},
        {0x11, "[optional]"},
        {0x20, "[defaultvalue]"},
        {0x31, "[defaultvalue]"},
        {0x40, "[custom]"},
        {0x7F, "[custom]"},
        {0x80, "error"},
        {0x100, "error"},
        {0x8000, "error"},
        {0xFF80, "error"},
        {0x101, "[in]"},  // bits above 0x40 change nothing once one of the seven is set
        {0xFFFF, "[custom]"},
    };
    for (const FlagCase& c : cases) EXPECT_STREQ(reader::PARAMFLAGNAME(c.flags), c.expected) << std::hex << c.flags;
}
