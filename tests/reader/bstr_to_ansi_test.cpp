/*
 * Checks reader::BSTRTOANSI, whose AnsiName result has a size counting the terminating zero, a
 * bytes block and a view without that zero. The cases cover null and empty input, a zero inside
 * the name, lengths around the largest 16-bit size, characters the code page lacks, and a
 * double-byte code page. The last two run only when the system ANSI code page is the one they
 * need.
 */
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "reader/bstr_to_ansi.h"

using reader::BSTRTOANSI;

TEST(BstrToAnsi, NullAndEmptyNamesGiveTheEmptyTextInOneByte) {
    for (const OLECHAR* name : {static_cast<const OLECHAR*>(nullptr), L""}) {
        const reader::AnsiName converted = BSTRTOANSI(name);
        ASSERT_NE(converted.c_str(), nullptr);
        // One byte, the terminating zero alone, for both null and empty input.
        EXPECT_EQ(converted.size, 1u);
        EXPECT_EQ(converted.view(), "");
    }
}

TEST(BstrToAnsi, BlockIsExactlyTheTextAndItsZero) {
    const reader::AnsiName converted = BSTRTOANSI(L"Item");
    // Four characters plus the zero make 5 bytes.
    EXPECT_EQ(converted.size, 5u);
    EXPECT_EQ(converted.view(), "Item");
    EXPECT_EQ(converted.bytes[4], '\0');
}

TEST(BstrToAnsi, StopsAtAZeroCharacterInsideTheName) {
    const OLECHAR name[] = {L'K', L'e', L'y', 0, L'x', L'y', 0};
    const reader::AnsiName converted = BSTRTOANSI(name);
    // Conversion ends at the first zero, so "xy" after it is dropped: 3 characters plus the zero
    // make 4.
    EXPECT_EQ(converted.size, 4u);
    EXPECT_EQ(converted.view(), "Key");
}

TEST(BstrToAnsi, LongNamesConvertWhole) {
    // 65,534 bytes of text fill the largest 16-bit size exactly; one more
    // byte is past it and is converted in full all the same.
    for (const std::size_t length : {std::size_t{65534}, std::size_t{65535}, std::size_t{100000}}) {
        const std::wstring name(length, L'n');
        const reader::AnsiName converted = BSTRTOANSI(name.c_str());
        EXPECT_EQ(converted.size, length + 1);
        EXPECT_EQ(converted.view().size(), length);
        EXPECT_EQ(converted.view().find_first_not_of('n'), std::string_view::npos);
    }
}

TEST(BstrToAnsi, CharactersTheCodePageLacksAreReplacedNotFailed) {
    if (GetACP() != 1252) GTEST_SKIP() << "needs the 1252 ANSI code page, have " << GetACP();
    // U+4E2D has no 1252 form; U+00E9 has (0xE9).
    const reader::AnsiName converted = BSTRTOANSI(L"a\u4E2Db\u00E9");
    // Each of the four characters becomes one byte in 1252, plus the zero, so 5; the replacement
    // byte is only checked to be nonzero.
    ASSERT_EQ(converted.size, 5u);
    EXPECT_EQ(converted.bytes[0], 'a');
    EXPECT_NE(converted.bytes[1], '\0');
    EXPECT_EQ(converted.bytes[2], 'b');
    EXPECT_EQ(static_cast<unsigned char>(converted.bytes[3]), 0xE9);
}

TEST(BstrToAnsi, DoubleByteCodePageTakesTwoBytesPerCharacter) {
    if (GetACP() != 932) GTEST_SKIP() << "runs under a double-byte ANSI code page (932), have " << GetACP();
    const reader::AnsiName converted = BSTRTOANSI(L"\u65E5\u672C");
    // Two characters of two bytes each, plus the zero, make 5.
    EXPECT_EQ(converted.size, 5u);
    EXPECT_EQ(converted.view(), "\x93\xFA\x96\x7B");
}
