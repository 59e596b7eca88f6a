// The inspection step end to end: real objects of the test COM server, real
// windows, a simulated user who reads and closes each of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "browser/class_browser.h"
#include "runtime/text.h"
#include "tests/e2e/user_simulator.h"
#include "tests/support/test_server_registration.h"

namespace {

using e2e::SeenWindow;
using Lines = std::vector<std::string>;

// A ProgID as the class row holds it: with its zero character, padded to 40.
std::string progIdField(const std::string& progId) { return runtime::PADR(progId + '\0', 40); }
// The server field is padded to 85 characters. Its content has no effect on which class is
// inspected, as the last test checks.
std::string serverField() { return runtime::PADR(std::string("Z:\\some\\server.dll"), 85); }

// "(no window)" stands in for an empty list, so a step that showed nothing fails with a readable
// message instead of reading past the end.
std::string lastTitle(const std::vector<SeenWindow>& seen) { return seen.empty() ? "(no window)" : seen.back().title; }

SeenWindow browse(const std::string& title, Lines lines) { return {"browse", title, std::move(lines)}; }
// The single message window expected whenever the object cannot be created.
const SeenWindow kCantCreate{"message", "Alert", {"can't create the object"}};

class Inspection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.registered()); }

    // Runs the step for `progId` while the simulated user closes every window,
    // noting each close in the server's log so it shows when the object went.
    std::vector<SeenWindow> inspect(const std::string& progId) {
        // The log is cleared before each step, so it holds only this step's lines. Each close the
        // simulator makes is noted in the same log, between "created" and "released".
        server.clearLog();
        e2e::UserSimulator user(GetCurrentProcessId(),
                                [this](const SeenWindow& seen) { server.note("closed " + seen.title); });
        browser::OLEINSPECT(progIdField(progId), serverField());
        return user.stop();
    }

    testsupport::RegisteredTestServer server{"oleclasses_inspect_test.log"};
};

TEST_F(Inspection, ShowsSortedVariablesThenFunctionsAndReleasesTheObjectAfterBoth) {
    const auto seen = inspect("OleClassesTest.Both");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], browse("Variables", {"Height", "Width"}));
    EXPECT_EQ(seen[1].title, "Functions for OleClassesTest.Both");
    ASSERT_EQ(seen[1].lines.size(), 9u);
    // Rows 7 and 8 are Show and Move, after the seven inherited functions. The log proves the
    // object lives until both windows are closed.
    EXPECT_EQ(seen[1].lines[7], "STDCALL dispatch FUNC void Show()");
    EXPECT_EQ(seen[1].lines[8], "STDCALL dispatch FUNC VARIANT_BOOL Move( [in] int, [in] int )");
    EXPECT_EQ(server.log(),
              "OleClassesTest.Both created\n"
              "closed Variables\n"
              "closed Functions for OleClassesTest.Both\n"
              "OleClassesTest.Both released\n");
}

TEST_F(Inspection, ShowsOnlyTheWindowsWhoseListsHaveEntries) {
    // The sort goes by character code, so capitals come first: Bravo, Zulu, then alpha.
    EXPECT_EQ(inspect("OleClassesTest.VarsOnly"), (std::vector{browse("Variables", {"Bravo", "Zulu", "alpha"})}));
    EXPECT_EQ(inspect("OleClassesTest.FuncsOnly"),
              (std::vector{browse("Functions for OleClassesTest.FuncsOnly",
                                  {"STDCALL virtual FUNC HRESULT Reset()",
                                   "STDCALL virtual FUNC HRESULT Add( [in] int, [optional] VARIANT )",
                                   "STDCALL virtual PROPERTYGET HRESULT Name( [retval] PTR )",
                                   "STDCALL virtual PROPERTYPUT HRESULT Name( [in] BSTR )"})}));
    // A type with no members shows no window at all.
    EXPECT_EQ(inspect("OleClassesTest.Neither"), std::vector<SeenWindow>{});
}

TEST_F(Inspection, EntriesNotReadShowAsBlankRowsAtTheEnd) {
    // Reading stops at the first failing index, so Bravo at index 2 is never shown. The row count
    // still follows the type's member count: three variables give one name and two blank rows.
    EXPECT_EQ(inspect("OleClassesTest.FailVar"), (std::vector{browse("Variables", {"Zulu", "", ""})}));
    EXPECT_EQ(inspect("OleClassesTest.FailFunc"),
              (std::vector{browse("Functions for OleClassesTest.FailFunc",
                                  {"STDCALL virtual FUNC HRESULT Reset()", "", "", ""})}));
}

// A count of 0, a count of 2, a count that fails, and a failing or null type info all show
// nothing. In each case the object is released straight after it is created.
TEST_F(Inspection, CountOtherThanOneShowsNothingAndReleasesAtOnce) {
    for (const char* progId : {"OleClassesTest.Count0", "OleClassesTest.Count2", "OleClassesTest.CountFails",
                               "OleClassesTest.TypeInfoFails", "OleClassesTest.TypeInfoNull"}) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(inspect(progId), std::vector<SeenWindow>{});
        EXPECT_EQ(server.log(), std::string(progId) + " created\n" + progId + " released\n");
    }
}

TEST_F(Inspection, ObjectThatCannotBeCreatedGivesOneAlert) {
    // The last entry is a class id string that is not well formed.
    for (const char* progId :
         {"OleClassesTest.NoDispatch", "OleClassesTest.DispatchNull", "OleClassesTest.NotRegistered", "{0C1A5500-BAD"}) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(inspect(progId), std::vector<SeenWindow>{kCantCreate});
    }
}

// A further ProgID for one of the server's classes, registered in the test prefix.
class ProgIdAlias {
public:
    // Writes the class id as the default value of <progId>\CLSID, with its terminating zero
    // counted in the size.
    ProgIdAlias(std::string progId, const char* classId) : progId_(std::move(progId)) {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CLASSES_ROOT, (progId_ + "\\CLSID").c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &key, nullptr);
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(classId),
                       static_cast<DWORD>(std::strlen(classId) + 1));
        RegCloseKey(key);
    }
    // Removes the alias key and everything under it.
    ~ProgIdAlias() { RegDeleteTreeA(HKEY_CLASSES_ROOT, progId_.c_str()); }
    ProgIdAlias(const ProgIdAlias&) = delete;
    ProgIdAlias& operator=(const ProgIdAlias&) = delete;

private:
    std::string progId_;
};

TEST_F(Inspection, LongProgIdsAreUsedUpToTheirFirstFortyCharacters) {
    // The table is indexed by the value of Behaviour::Both, so the table's order must follow the
    // enum's.
    const char* const bothClass = testserver::classes[static_cast<int>(testserver::Behaviour::Both)].classId;
    const std::string forty = "OleClassesTest.Alias.Of.Forty.Characters";
    const std::string thirtyNine = forty.substr(0, 39);
    ASSERT_EQ(forty.size(), 40u);
    const ProgIdAlias alias40(forty, bothClass);
    const ProgIdAlias alias39(thirtyNine, bothClass);

    // 39 characters: the field ends in its zero character, with no blank.
    ASSERT_EQ(progIdField(thirtyNine), thirtyNine + '\0');
    EXPECT_EQ(lastTitle(inspect(thirtyNine)), "Functions for " + thirtyNine);
    // 40 characters: no zero character is left; all 40 are used.
    ASSERT_EQ(progIdField(forty), forty);
    EXPECT_EQ(lastTitle(inspect(forty)), "Functions for " + forty);
    // 45 characters arrive cut to 40, and those 40 name the class.
    EXPECT_EQ(lastTitle(inspect(forty + "Extra")), "Functions for " + forty);
}

TEST_F(Inspection, TheServerFieldChangesNothing) {
    const auto first = inspect("OleClassesTest.VarsOnly");
    server.clearLog();
    e2e::UserSimulator user;
    // The same ProgID with a server field of 85 x characters must show exactly the windows of the
    // first run.
    browser::OLEINSPECT(progIdField("OleClassesTest.VarsOnly"), std::string(85, 'x'));
    EXPECT_EQ(user.stop(), first);
}

}  // namespace
