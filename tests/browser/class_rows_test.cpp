/*
 * Tests readClassRows and sortClassRows against classes that a ClassRootFixture writes under
 * CLSID. Each fixture class gets its own class id from its number. Because the registry also holds
 * unrelated classes, the tests keep only rows whose bare ProgID matches a fixture class. The
 * expectations are as follows: a row for each class with a usable default ProgID, a ProgID field
 * 40 wide with a zero character after the name when it fits, a server field 85 wide, rows in the
 * order of key enumeration, and a stable byte-wise sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "browser/class_rows.h"
#include "runtime/text.h"
#include "tests/support/registry_fixture.h"

using runtime::ArrayRef;
using runtime::Value;
using testsupport::ClassRootFixture;

namespace {

std::string classId(int n) {
    std::array<char, 64> text{};
    // Ids differ only in their last twelve hex digits, built from 0x300 + n, so each distinct
    // number gives a distinct id; n = 1 ends in 000000000301.
    snprintf(text.data(), text.size(), "{0C1A55F0-0000-4000-8000-%012X}", 0x300 + n);
    return text.data();
}

std::string field(const ArrayRef& rows, std::size_t row, std::size_t column) {
    // at() throws for a missing row or column, and text() throws for a field that is not text.
    return rows->at(row).array()->at(column).text();
}

// The ProgID as shown: the field up to its zero character, without the
// blanks that pad it.
std::string progIdOf(const std::string& progIdField) {
    // "Alpha" plus a zero plus 34 blanks gives "Alpha"; for a field of only blanks, npos + 1 wraps
    // to 0 and everything is erased.
    std::string bare = progIdField.substr(0, progIdField.find('\0'));
    bare.erase(bare.find_last_not_of(' ') + 1);
    return bare;
}

std::string padded(const std::string& text, std::size_t width) {
    // The same pad-or-cut rule that PADR applies to texts.
    return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

// The class ids under HKEY_CLASSES_ROOT\CLSID in enumeration order, read
// here with the plain Win32 calls.
std::vector<std::string> enumerateClassIds() {
    std::vector<std::string> ids;
    HKEY classes = nullptr;
    // When the key cannot be opened, the list is left empty.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return ids;
    std::array<char, 256> name{};
    for (DWORD i = 0;; ++i) {
        DWORD size = static_cast<DWORD>(name.size());
        // Any result other than success ends the walk, including when no more items are left.
        if (RegEnumKeyExA(classes, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // After the call, size holds the length of the name.
        ids.emplace_back(name.data(), size);
    }
    RegCloseKey(classes);
    return ids;
}

// Lengths 39, 40 and 45 sit around the 40-character field. 39 leaves room for the zero, 40 fills
// the field, and 45 is cut to the same field as 40.
const std::string progId39 = "OleClassesFixture.Forty.Characters.Long";
const std::string progId40 = progId39 + "g";
const std::string progId45 = progId40 + "Extra";

// Fixture classes that give rows: class number, ProgID, server file name
// (nullptr: no InprocServer32 key).
struct FixtureClass {
    int number;
    std::string progId;
    const char* server;
};

const std::vector<FixtureClass>& classesWithRows() {
    static const std::vector<FixtureClass> classes = {
        {1, progId39, nullptr},
        {2, progId40, "forty.dll"},
        {3, progId45, "forty-five.dll"},
        {4, "Zeta.X", "zeta.dll"},
        {5, "alpha.Y", "alpha-lower.dll"},
        {6, "Alpha.Z", "alpha-z.dll"},
        {7, "Alpha", "alpha.dll"},
        // One ProgID under several class ids, numbered against the order in
        // which the enumeration meets them.
        {0x1F, "OleClassesFixture.Same", "same-1f.dll"},
        {0x1A, "OleClassesFixture.Same", "same-1a.dll"},
        {0x1C, "OleClassesFixture.Same", "same-1c.dll"},
        {0x1B, "OleClassesFixture.Same", "same-1b.dll"},
        {8, "  OleClassesFixture.LeadingBlanks", "lead.dll"},
        {9, "OleClassesFixture.LongServer", nullptr},  // server set below
    };
    return classes;
}

// At 104 characters this is longer than the 85-character server field.
const std::string longServer = "C:\\" + std::string(90, 'd') + "\\server.dll";

class ClassRows : public ::testing::Test {
protected:
    void SetUp() override {
        for (const FixtureClass& c : classesWithRows()) {
            const std::string key = "CLSID\\" + classId(c.number);
            fixture.setText(key + "\\ProgID", "", c.progId);
            if (c.server) fixture.setText(key + "\\InprocServer32", "", c.server);
        }
        // Replaces class 9's missing server with the long path.
        fixture.setText("CLSID\\" + classId(9) + "\\InprocServer32", "", longServer);
        // Classes that give no row.
        fixture.setText("CLSID\\" + classId(0x40) + "\\ProgID", "", "");
        fixture.setText("CLSID\\" + classId(0x41) + "\\ProgID", "", " \t\r\n ");
        // 29 bytes that begin with a zero character, so the text before the first zero is empty.
        const std::string afterZero("\0OleClassesFixture.AfterZero\0", 29);
        fixture.setBytes("CLSID\\" + classId(0x42) + "\\ProgID", "", REG_SZ, afterZero);
        fixture.setText("CLSID\\" + classId(0x43) + "\\ProgID", "Named", "OleClassesFixture.NamedOnly");
        fixture.setText("CLSID\\" + classId(0x44) + "\\InprocServer32", "", "no-progid.dll");
        fixture.setText("CLSID\\" + classId(0x45) + "\\ProgID", "", "OleClassesFixture.TooLong" + std::string(1100, 'x'));
    }

    // The fixture rows of `rows`, as (ProgID field, server field), in order.
    static std::vector<std::pair<std::string, std::string>> fixtureRows(const ArrayRef& rows) {
        std::vector<std::pair<std::string, std::string>> found;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const std::string progId = progIdOf(field(rows, i, 0));
            // The fixture ProgID is padded to the field width before comparing, so the
            // 45-character ProgID matches its cut 40-character row.
            const bool ours = std::any_of(classesWithRows().begin(), classesWithRows().end(), [&](const FixtureClass& c) {
                return progIdOf(padded(c.progId, browser::progIdFieldWidth)) == progId;
            });
            if (ours) found.emplace_back(field(rows, i, 0), field(rows, i, 1));
        }
        return found;
    }

    ClassRootFixture fixture;
};

}  // namespace

TEST_F(ClassRows, EachClassWithAProgIdGivesOneFixedWidthRow) {
    const ArrayRef rows = browser::readClassRows();
    for (std::size_t i = 0; i < rows->size(); ++i) {
        // Checked for every row, whether it came from the fixture or not.
        ASSERT_EQ(rows->at(i).array()->size(), 2u);
        ASSERT_EQ(field(rows, i, 0).size(), browser::progIdFieldWidth);
        ASSERT_EQ(field(rows, i, 1).size(), browser::serverFieldWidth);
    }
    std::multimap<std::string, std::string> serversOf;
    for (const auto& [progIdField, serverField] : fixtureRows(rows)) serversOf.emplace(progIdField, serverField);
    // The 13 fixture classes with a ProgID, including the four that share one ProgID, each give
    // exactly one row.
    EXPECT_EQ(serversOf.size(), classesWithRows().size()) << "one row per fixture class with a ProgID";
    const auto serverOf = [&](const std::string& progIdField) {
        const auto [first, last] = serversOf.equal_range(progIdField);
        std::vector<std::string> servers;
        for (auto it = first; it != last; ++it) servers.push_back(progIdOf(it->second));
        std::sort(servers.begin(), servers.end());
        return servers;
    };

    using Servers = std::vector<std::string>;
    // 39 characters plus the zero fill the 40 characters exactly, with no blanks; with no server
    // key, the server field is all blanks (see below).
    EXPECT_EQ(serverOf(progId39 + std::string(1, '\0')), Servers{""}) << "39 characters and the zero; no server";
    // Both classes give the same field, so the multimap holds two servers under it.
    EXPECT_EQ(serverOf(progId40), (Servers{"forty-five.dll", "forty.dll"})) << "40 characters, and 45 cut to 40";
    EXPECT_EQ(serverOf(padded(std::string("  OleClassesFixture.LeadingBlanks") + '\0', 40)), Servers{"lead.dll"});
    EXPECT_EQ(serverOf(padded(std::string("Alpha") + '\0', 40)), Servers{"alpha.dll"});
    EXPECT_EQ(serverOf(padded(std::string("OleClassesFixture.Same") + '\0', 40)),
              (Servers{"same-1a.dll", "same-1b.dll", "same-1c.dll", "same-1f.dll"}));
    // The long path keeps only its first 85 characters.
    EXPECT_EQ(serversOf.find(padded(std::string("OleClassesFixture.LongServer") + '\0', 40))->second,
              longServer.substr(0, 85));
    EXPECT_EQ(serversOf.find(progId39 + std::string(1, '\0'))->second, std::string(85, ' '));

    for (std::size_t i = 0; i < rows->size(); ++i) {
        const std::string progIdField = field(rows, i, 0);
        // The part before the zero is never blank, so the blank and empty ProgIDs gave no row.
        EXPECT_FALSE(runtime::EMPTY(Value(progIdField.substr(0, progIdField.find('\0'))))) << "a blank ProgID";
        // rfind(x, 0) finds x only at position 0, which makes this a prefix test.
        EXPECT_EQ(progIdField.rfind("OleClassesFixture.NamedOnly", 0), std::string::npos);
        EXPECT_EQ(progIdField.rfind("OleClassesFixture.TooLong", 0), std::string::npos);
        EXPECT_EQ(field(rows, i, 1).rfind("no-progid.dll", 0), std::string::npos);
    }
}

TEST_F(ClassRows, RowsComeInTheOrderOfTheEnumeration) {
    std::vector<std::string> expectedServers;
    for (const std::string& id : enumerateClassIds()) {
        for (const FixtureClass& c : classesWithRows()) {
            // Class 9 expects the long path cut to 85; a class without a server expects 85 blanks.
            if (classId(c.number) == id) expectedServers.push_back(c.number == 9 ? longServer.substr(0, 85)
                                                                                 : padded(c.server ? c.server : "", 85));
        }
    }
    std::vector<std::string> servers;
    for (const auto& row : fixtureRows(browser::readClassRows())) servers.push_back(row.second);
    // The four classes sharing a ProgID are numbered out of order, so this checks walk order
    // rather than number order.
    EXPECT_EQ(servers, expectedServers);
}

TEST_F(ClassRows, SortingOrdersByTheProgIdFieldsBytesAndKeepsTiesInWalkOrder) {
    // Rows with equal ProgID fields (one ProgID under four class ids; two
    // ProgIDs that agree in their first 40 characters) keep the walk order.
    const ArrayRef rows = browser::readClassRows();
    std::map<std::string, std::vector<std::string>> tiesBefore;
    // Servers are grouped by ProgID field, in walk order, before the sort.
    for (const auto& [progIdField, serverField] : fixtureRows(rows)) tiesBefore[progIdField].push_back(serverField);
    const std::size_t count = rows->size();
    browser::sortClassRows(rows);
    ASSERT_EQ(rows->size(), count);

    std::map<std::string, std::vector<std::string>> tiesAfter;
    std::vector<std::string> order;
    for (const auto& [progIdField, serverField] : fixtureRows(rows)) {
        tiesAfter[progIdField].push_back(serverField);
        order.push_back(progIdOf(progIdField));
    }
    // By byte value: a blank before capitals, capitals before small letters,
    // the zero that ends a ProgID before every character that could follow.
    const std::string same = "OleClassesFixture.Same";
    // "Alpha" comes before "Alpha.Z" because its zero is less than '.', and the 39-character
    // ProgID comes before the 40 because its zero is less than 'g'.
    EXPECT_EQ(order, (std::vector<std::string>{"  OleClassesFixture.LeadingBlanks", "Alpha", "Alpha.Z", progId39,
                                               progId40, progId40, "OleClassesFixture.LongServer", same, same, same,
                                               same, "Zeta.X", "alpha.Y"}));
    // Equal maps mean that each group of equal fields kept its servers in the same order, which is
    // the stability of the sort.
    EXPECT_EQ(tiesAfter, tiesBefore);
    EXPECT_EQ(tiesAfter.at(progId40).size(), 2u);
}

TEST(ClassRowsOfThePrefix, TheSubkeyAtIndexZeroIsReadToo) {
    ClassRootFixture fixture;
    // Wine's own first subkey is "CLSID"; a digit sorts before it.
    const std::string first = "00000000-0C1A-55F0-0000-000000000000";
    fixture.setText("CLSID\\" + first + "\\ProgID", "", "OleClassesFixture.First");
    // Precondition: the new key is the first one enumerated.
    ASSERT_EQ(enumerateClassIds().front(), first);
    const ArrayRef rows = browser::readClassRows();
    ASSERT_FALSE(rows->empty());
    // Row 0 is that class, so readClassRows also reads the key at index 0 and does not sort.
    EXPECT_EQ(field(rows, 0, 0), padded(std::string("OleClassesFixture.First") + '\0', 40));
}

TEST(ClassRowsOfThePrefix, ListWinesOwnClasses) {
    const ArrayRef rows = browser::readClassRows();
    // Depends on the classes already registered on the host.
    EXPECT_GT(rows->size(), 100u);
    bool dictionary = false;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        if (field(rows, i, 0) == padded(std::string("Scripting.Dictionary") + '\0', 40)) {
            dictionary = field(rows, i, 1).find("scrrun.dll") != std::string::npos;
        }
    }
    EXPECT_TRUE(dictionary);
}

TEST(ClassRowSort, ComparesBytesAsUnsignedValues) {
    const ArrayRef rows = runtime::makeArray();
    // The server column holds each row's insertion index, which tells the two "Alpha.Z" rows
    // apart. The ProgID that starts with a byte above 127 sorts last because bytes are compared as
    // unsigned.
    for (const char* progId : {"\xC4pfel.A", "Zeta.X", "alpha.Y", "Alpha.Z", "Alpha", "Alpha.Z"}) {
        const ArrayRef row = runtime::makeArray();
        runtime::AADD(row, padded(std::string(progId) + '\0', 40));
        runtime::AADD(row, padded(std::to_string(rows->size()), 85));
        runtime::AADD(rows, row);
    }
    browser::sortClassRows(rows);
    std::vector<std::string> order;
    for (std::size_t i = 0; i < rows->size(); ++i) order.push_back(progIdOf(field(rows, i, 0)) + "/" + progIdOf(field(rows, i, 1)));
    // The duplicate "Alpha.Z" rows keep their order, 3 before 5.
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha/4", "Alpha.Z/3", "Alpha.Z/5", "Zeta.X/1", "alpha.Y/2", "\xC4pfel.A/0"}));
}
