/*
 * Exercises the kit registry wrappers against a temporary HKEY_CLASSES_ROOT built by
 * ClassRootFixture: opening a key, reading a subkey's default value, closing, and enumerating
 * subkeys. The helper queryProgId opens the class key, reads the default value of its ProgID
 * subkey into the caller's string, closes the key and checks that the key object tests false
 * afterwards. The cases cover values that fit, values stored without a terminating zero, and
 * failures. Every failure must leave the output string empty rather than holding what it held
 * before.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/registry.h"
#include "tests/support/registry_fixture.h"

using testsupport::ClassRootFixture;

namespace {

const std::string classKey = "CLSID\\{0C1A55F0-0000-4000-8000-000000000201}";

// Opens the class key itself and names "ProgID" as the subkey whose default value REGQUERYVALUE
// reads. When that subkey is absent the read fails with ERROR_FILE_NOT_FOUND.
LONG queryProgId(std::string& answer) {
    kit::RegistryKey key;
    EXPECT_EQ(kit::REGOPENKEY(HKEY_CLASSES_ROOT, classKey, key), ERROR_SUCCESS);
    const LONG result = kit::REGQUERYVALUE(key.get(), "ProgID", answer);
    kit::REGCLOSEKEY(key);
    // Closing takes the key by reference and must leave it testing false.
    EXPECT_FALSE(key);
    return result;
}

}  // namespace

TEST(RegistryOperations, QueryHandsBackTheValueWithItsZero) {
    // The longest that fits the 1,024-byte data area: 1,023 characters and the zero.
    for (const std::string& progId : {std::string("Some.Class"), std::string(1023, 'p')}) {
        SCOPED_TRACE(progId.size());
        ClassRootFixture fixture;
        fixture.setText(classKey + "\\ProgID", "", progId);
        // The answer starts with "left over" so each test can see whether the call replaced it or
        // cleared it.
        std::string answer = "left over";
        EXPECT_EQ(queryProgId(answer), ERROR_SUCCESS);
        // The terminating zero stays as the answer's last character. "Some.Class" comes back as 11
        // characters, and the 1,023-character value comes back as 1,024, which fills the data
        // area.
        EXPECT_EQ(answer, progId + '\0');
    }
}

TEST(RegistryOperations, AValueWithoutItsZeroIsReadNoFurtherThanReported) {
    // Stored without a terminating zero. Wine's query adds one where it
    // fits and asks for room for it where it does not, so the longest one
    // ends as a failure that leaves nothing behind.
    for (const std::size_t length : {std::size_t{5}, std::size_t{1023}, std::size_t{1024}}) {
        SCOPED_TRACE(length);
        ClassRootFixture fixture;
        const std::string stored(length, 'p');
        // setBytes writes exactly the given bytes, so no terminating zero is stored, unlike
        // setText.
        fixture.setBytes(classKey + "\\ProgID", "", REG_SZ, stored);
        std::string answer = "left over";
        const LONG result = queryProgId(answer);
        // Either outcome passes. On success only the text before the first zero is compared, so
        // any added zero does not matter, and the whole answer may not exceed the 1,024-byte area.
        if (result == ERROR_SUCCESS) {
            EXPECT_EQ(answer.substr(0, answer.find('\0')), stored);
            EXPECT_LE(answer.size(), std::size_t{1024});
        } else {
            // The only failure allowed is ERROR_MORE_DATA, and it must clear the answer.
            EXPECT_EQ(result, ERROR_MORE_DATA);
            EXPECT_EQ(answer, "");
        }
    }
}

TEST(RegistryOperations, FailuresLeaveNothingBehind) {
    ClassRootFixture fixture;
    // The class key exists but has no ProgID subkey.
    fixture.createKey(classKey);
    std::string answer = "left over";
    EXPECT_EQ(queryProgId(answer), ERROR_FILE_NOT_FOUND) << "no ProgID subkey";
    EXPECT_EQ(answer, "");

    // 1,024 characters plus the zero need 1,025 bytes, one more than the area holds.
    fixture.setText(classKey + "\\ProgID", "", std::string(1024, 'p'));
    answer = "left over";
    EXPECT_EQ(queryProgId(answer), ERROR_MORE_DATA) << "1,024 characters and the zero do not fit";
    EXPECT_EQ(answer, "");

    kit::RegistryKey key;
    // A failed open must leave the key object empty, just as a close does.
    EXPECT_EQ(kit::REGOPENKEY(HKEY_CLASSES_ROOT, classKey + "\\Missing", key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key);
}

TEST(RegistryOperations, EnumerationNamesEachSubkeyFromIndexZero) {
    ClassRootFixture fixture;
    fixture.createKey(classKey + "\\InprocServer32");
    fixture.createKey(classKey + "\\ProgID");
    kit::RegistryKey key;
    ASSERT_EQ(kit::REGOPENKEY(HKEY_CLASSES_ROOT, classKey, key), ERROR_SUCCESS);
    std::string name;
    EXPECT_EQ(kit::REGENUMKEY(key.get(), 0, name), ERROR_SUCCESS);
    EXPECT_EQ(name, "InprocServer32");
    EXPECT_EQ(kit::REGENUMKEY(key.get(), 1, name), ERROR_SUCCESS);
    EXPECT_EQ(name, "ProgID");
    // Index 2 is one past the last of the two subkeys. It must give ERROR_NO_MORE_ITEMS and clear
    // the name instead of leaving "ProgID" in it.
    EXPECT_EQ(kit::REGENUMKEY(key.get(), 2, name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(name, "");
}
