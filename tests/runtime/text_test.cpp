/*
 * Checks the runtime's text and array helpers on Value: which texts and other values EMPTY counts
 * as empty, how PADR pads with blanks or cuts to a width, what ALLTRIM removes at each end, and
 * how LEN and AADD count and grow arrays that copies share. Literals with the s suffix keep a zero
 * character, so the tables can show that these helpers treat it as an ordinary character.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/recovery.h"
#include "runtime/text.h"

using runtime::ALLTRIM;
using runtime::EMPTY;
using runtime::PADR;
using runtime::Value;
using namespace std::string_literals;

// Vertical tab, form feed, a zero character and byte 0xA0 all make a text not empty.
TEST(Empty, OnlyBlanksTabsLineFeedsAndCarriageReturnsAreEmpty) {
    struct Case {
        std::string text;
        bool empty;
    };
    const Case cases[] = {
        {"", true},         {" ", true},       {"\t", true},   {"\n", true},   {"\r", true},
        {" \t\r\n ", true}, {"\0"s, false},    {"  \0"s, false}, {"x", false}, {"  x  ", false},
        {"\v", false},      {"\f", false},     {"\xA0", false},
    };
    // The message gives the length instead of the text, since most of these texts print as nothing
    // visible.
    for (const Case& c : cases) EXPECT_EQ(EMPTY(Value(c.text)), c.empty) << "text of " << c.text.size();
}

TEST(Empty, OtherKinds) {
    EXPECT_TRUE(EMPTY(Value()));
    EXPECT_TRUE(EMPTY(Value(0)));
    EXPECT_FALSE(EMPTY(Value(-1)));
    EXPECT_TRUE(EMPTY(Value::logical(false)));
    EXPECT_FALSE(EMPTY(Value::logical(true)));
    EXPECT_TRUE(EMPTY(Value(runtime::makeArray())));
    EXPECT_FALSE(EMPTY(Value(runtime::makeArray(1))));  // one entry holding no value
    // A default DispatchHandle counts as empty.
    EXPECT_TRUE(EMPTY(Value(runtime::DispatchHandle{})));
}

TEST(Padr, TextsArePaddedWithBlanksOrCut) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string expected;
    };
    // Cutting counts a zero character like any other: 40 p's plus a zero cut to width 40 keeps
    // only the p's, while 39 p's plus a zero fit exactly.
    const Case cases[] = {
        {"abc", 5, "abc  "},
        {"abc", 3, "abc"},
        {"abcdef", 3, "abc"},
        {"", 4, "    "},
        {"abc", 0, ""},
        {"Scripting.Dictionary\0"s, 24, "Scripting.Dictionary\0   "s},  // the zero character stays
        {"ab\0cd"s, 4, "ab\0c"s},
        {"\t\r\n", 5, "\t\r\n  "},
        {std::string(39, 'p') + '\0', 40, std::string(39, 'p') + '\0'},
        {std::string(40, 'p') + '\0', 40, std::string(40, 'p')},  // a ProgID of 40 loses its zero
        {std::string(45, 'p') + '\0', 40, std::string(40, 'p')},
    };
    for (const Case& c : cases) EXPECT_EQ(PADR(Value(c.text), c.width), c.expected) << c.text.size() << "/" << c.width;
}

TEST(Padr, NumbersBecomeTextWithoutLeadingBlanksOtherValuesGiveTheEmptyText) {
    EXPECT_EQ(PADR(Value(42), 5), "42   ");
    EXPECT_EQ(PADR(Value(-7), 4), "-7  ");
    EXPECT_EQ(PADR(Value(0), 2), "0 ");
    // A number too long for the width is cut from the right, so 12345 at width 3 gives "123".
    EXPECT_EQ(PADR(Value(12345), 3), "123");
    EXPECT_EQ(PADR(Value(1.5), 4), "1.5 ");
    // Nil, logical, array and dispatch values give the empty text whatever the width, not blanks.
    EXPECT_EQ(PADR(Value(), 5), "");
    EXPECT_EQ(PADR(Value::logical(true), 5), "");
    EXPECT_EQ(PADR(Value(runtime::makeArray(2)), 5), "");
    EXPECT_EQ(PADR(Value(runtime::DispatchHandle{}), 5), "");
}

// Leading blanks, tabs, line feeds and carriage returns go, but only blanks go at the end:
// "\tabc\t" keeps its last tab.
TEST(Alltrim, TrailingBlanksOnlyLeadingBlanksTabsLineFeedsAndCarriageReturns) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"    ", ""},
        {" \t\r\n", ""},                     // all of it leads
        {"\tabc\t", "abc\t"},
        {"  abc  ", "abc"},
        {"\t\n\rabc", "abc"},
        {"abc\t", "abc\t"},
        {"abc\r\n  ", "abc\r\n"},
        {"Word.Document\0      "s, "Word.Document\0"s},  // the zero character stays at the end
        {"\0  x"s, "\0  x"s},
        {" a b ", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(ALLTRIM(c.text), c.expected) << c.text.size();
}

TEST(LenAndAadd, CountEntriesHoldingNoValueAndAppendInPlace) {
    const runtime::ArrayRef list = runtime::makeArray(2);
    EXPECT_EQ(runtime::LEN(Value(list)), 2u);
    const Value shared(list);  // arrays are shared: the append shows through every copy
    runtime::AADD(list, Value("x"));
    // Appending nil still adds an entry, so two entries plus two appends give four.
    runtime::AADD(list, Value());
    EXPECT_EQ(runtime::LEN(shared), 4u);
    EXPECT_EQ((*list)[2], Value("x"));
    EXPECT_TRUE((*list)[3].isNil());

    // Texts count every byte, the zero character included; numbers and nil count zero.
    EXPECT_EQ(runtime::LEN(Value("ab\0c"s)), 4u);
    EXPECT_EQ(runtime::LEN(Value("")), 0u);
    EXPECT_EQ(runtime::LEN(Value()), 0u);
    EXPECT_EQ(runtime::LEN(Value(5)), 0u);
}

TEST(LenAndAadd, AppendingToNoArrayIsAnArgumentError) {
    // recover runs the lambda and hands back the raised error; a null array makes AADD raise an
    // argument error naming itself.
    const auto error = runtime::recover([] { runtime::AADD(nullptr, Value(1)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->genCode, runtime::kGenericArgumentError);
    EXPECT_EQ(error->operation, "AADD");
}
