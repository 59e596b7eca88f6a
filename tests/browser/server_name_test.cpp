/*
 * Checks browser::SERVERNAME, which takes a class id and returns the default value of
 * CLSID\<id>\InprocServer32 as text. Each case stores raw bytes of a chosen registry type through
 * its own ClassRootFixture and reads them back. Together they fix the conversion: every zero byte
 * is dropped, nothing is expanded or trimmed, and the result is empty when the value does not fit
 * the 1,024-byte area or cannot be found. The last test writes the same key into both registry
 * views to fix which view is read first.
 */
#include <gtest/gtest.h>

#include <string>

#include "browser/class_browser.h"
#include "tests/support/registry_fixture.h"

using testsupport::ClassRootFixture;

namespace {

const std::string classId = "{0C1A55F0-0000-4000-8000-000000000001}";
const std::string serverKey = "CLSID\\" + classId + "\\InprocServer32";

// A fresh fixture for each call, so every case reads a registry that holds only its one value.
std::string serverNameOf(DWORD type, const std::string& bytes) {
    ClassRootFixture fixture;
    fixture.setBytes(serverKey, "", type, bytes);
    return browser::SERVERNAME(classId);
}

// Copies the text plus its terminating zero, which c_str() guarantees at index size(). For
// example, "ab" becomes the three bytes a, b, zero.
std::string withZero(const std::string& text) { return std::string(text.c_str(), text.size() + 1); }

}  // namespace

TEST(ServerName, GivesTheDefaultValueWithEveryZeroByteRemoved) {
    // Four bytes of the value 65, low byte first as REG_DWORD stores it. Once the three zero bytes
    // are removed, only 65 is left, which is 'A'.
    const std::string dword65("\x41\0\0\0", 4);
    struct Case {
        const char* label;
        DWORD type;
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"REG_SZ keeps case and blanks at both ends", REG_SZ, withZero("  C:\\Program Files\\Some Server.DLL  "),
         "  C:\\Program Files\\Some Server.DLL  "},
        {"REG_EXPAND_SZ is not expanded", REG_EXPAND_SZ, withZero("%SystemRoot%\\system32\\server.dll"),
         "%SystemRoot%\\system32\\server.dll"},
        {"REG_MULTI_SZ runs its texts together", REG_MULTI_SZ, std::string("first.dll\0second.dll\0\0", 22),
         "first.dll" "second.dll"},
        {"REG_DWORD 65 is the letter A", REG_DWORD, dword65, "A"},
        {"REG_BINARY gives its bytes less the zero bytes", REG_BINARY, std::string("\0A\0BC\0\x7f", 7), "ABC\x7f"},
        {"REG_SZ stored without its zero", REG_SZ, "server.dll", "server.dll"},
        {"1,023 characters come back whole", REG_SZ, withZero(std::string(1023, 's')), std::string(1023, 's')},
        {"1,024 characters do not fit and give nothing", REG_SZ, withZero(std::string(1024, 's')), ""},
        {"an empty default value", REG_SZ, withZero(""), ""},
    };
    // The 1,023-character case stores 1,024 bytes and fits. The 1,024-character case needs 1,025
    // bytes and gives "".
    for (const Case& c : cases) {
        EXPECT_EQ(serverNameOf(c.type, c.stored), c.expected) << c.label;
    }
}

TEST(ServerName, AValueWithoutItsZeroThatFillsTheAreaIsNotReadPast) {
    // Windows hands back all 1,024 bytes; Wine asks for room for a zero.
    const std::string stored(1024, 's');
    const std::string name = serverNameOf(REG_SZ, stored);
    // Both a whole answer and an empty one are accepted, because the two platforms in the comment
    // above behave differently.
    EXPECT_TRUE(name == stored || name.empty()) << name.size();
}

TEST(ServerName, IsEmptyWithoutADefaultValueToRead) {
    ClassRootFixture fixture;
    // This class has a ProgID but no InprocServer32 key at all.
    const std::string withoutServerKey = "{0C1A55F0-0000-4000-8000-000000000002}";
    fixture.setText("CLSID\\" + withoutServerKey + "\\ProgID", "", "OleClassesFixture.NoServer");
    const std::string namedValuesOnly = "{0C1A55F0-0000-4000-8000-000000000003}";
    // This InprocServer32 key exists but holds only a named value, so there is no default value to
    // read.
    fixture.setText("CLSID\\" + namedValuesOnly + "\\InprocServer32", "ThreadingModel", "Apartment");

    EXPECT_EQ(browser::SERVERNAME(withoutServerKey), "") << "no InprocServer32 key";
    EXPECT_EQ(browser::SERVERNAME(namedValuesOnly), "") << "a key with only named values";
    EXPECT_EQ(browser::SERVERNAME("{0C1A55F0-0000-4000-8000-00000000FFFF}"), "") << "no such class";
    EXPECT_EQ(browser::SERVERNAME(""), "") << "no class id";
}

TEST(ServerName, ReadsARealClassOfThePrefix) {
    // Scripting.Dictionary's server, as Wine registers it.
    const std::string name = browser::SERVERNAME("{EE09B103-97E0-11CF-978F-00A02463E06F}");
    // Reads the environment's real registration, not a fixture. Only the file name is checked, not
    // the folder it sits in.
    EXPECT_NE(name.find("scrrun.dll"), std::string::npos) << name;
}

// A 32-bit process under WOW64 reads the 64-bit view first and its own view
// only when that key does not open; a 64-bit process reads its own view,
// which is the 64-bit one, and never sees the 32-bit view.
TEST(ServerName, TheSixtyFourBitViewComesFirst) {
    // A 4-byte pointer marks a 32-bit build, which these cases take to be running under WOW64.
    const bool wow64 = sizeof(void*) == 4;
    struct Case {
        const char* label;
        bool keyIn64;
        std::string defaultIn64;  // empty: the key has a named value only
        std::string expected;
    };
    const Case cases[] = {
        {"in both views", true, "sixty-four.dll", "sixty-four.dll"},
        {"the 64-bit view's key without a default value", true, "", ""},
        {"in the 32-bit view alone", false, "", wow64 ? "thirty-two.dll" : ""},
    };
    const std::string classId = "{0C1A55F0-0000-4000-8000-000000000004}";
    const std::string key = "CLSID\\" + classId + "\\InprocServer32";
    for (const Case& c : cases) {
        // One fixture per view. The 32-bit view always holds thirty-two.dll, so a case shows
        // whether that view was ever read.
        ClassRootFixture view64{KEY_WOW64_64KEY}, view32{KEY_WOW64_32KEY};
        view32.setText(key, "", "thirty-two.dll");
        // When the 64-bit key exists with only a named value, the expected answer is "" even in a
        // 32-bit build. A 64-bit key that opens is not passed over just because it lacks a default
        // value.
        if (c.keyIn64 && c.defaultIn64.empty()) view64.setText(key, "ThreadingModel", "Apartment");
        if (c.keyIn64 && !c.defaultIn64.empty()) view64.setText(key, "", c.defaultIn64);
        EXPECT_EQ(browser::SERVERNAME(classId), c.expected) << c.label;
    }
}
