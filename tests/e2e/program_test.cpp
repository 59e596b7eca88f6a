// The whole program, run as a user runs it, driven from outside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/e2e/child_process.h"
#include "tests/e2e/window_driver.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/test_server_registration.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kListTitle = "Available OLE classes";

std::string programCommand() { return "\"" + e2e::windowsPath(OLECLASSES_EXE) + "\""; }

// A row as the list window shows it: the cell texts without the blank space after them.
std::string trimmed(std::string text) {
    const auto end = text.find_last_not_of(std::string(" \0", 2));
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

struct ExpectedRow {
    std::string progIdField;  // the ProgID with its zero character, cut or padded to 40
    std::string server;
};

// An independent walk of HKEY_CLASSES_ROOT\CLSID with the wide registry
// calls: every class with a ProgID, in no particular order.
std::vector<ExpectedRow> registeredClasses() {
    std::vector<ExpectedRow> rows;
    HKEY clsid = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &clsid) != ERROR_SUCCESS) return rows;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(clsid, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        auto readDefault = [&](const std::wstring& subkey, std::string& out) {
            char data[1024];
            DWORD size = sizeof data;
            const std::string path = std::string(subkey.begin(), subkey.end());
            if (RegGetValueA(clsid, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
                return false;
            out.assign(data, size ? size - 1 : 0);
            return true;
        };
        std::string progId;
        if (!readDefault(std::wstring(name) + L"\\ProgID", progId)) continue;
        if (progId.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        std::string server;
        readDefault(std::wstring(name) + L"\\InprocServer32", server);
        std::string field = progId + '\0';
        field.resize(40, ' ');
        rows.push_back({field, server});
    }
    RegCloseKey(clsid);
    return rows;
}

std::string visibleProgId(const std::string& field) { return field.substr(0, field.find('\0')); }

// Rows as (ProgID, server) texts as the list shows them, in a canonical
// order, to compare two lists as sets.
std::vector<std::pair<std::string, std::string>> asSet(std::vector<std::pair<std::string, std::string>> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Classes whose order in the list is known by hand: by byte value, so
// capitals come before small letters and a ProgID before its longer forms.
const std::vector<std::string> kOrderedProgIds = {"Alpha", "Alpha.Z", "Zeta.X", "alpha.Y"};

int rowOf(const std::vector<std::vector<std::string>>& cells, const std::string& progId) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (trimmed(cells[i][0]) == progId) return static_cast<int>(i);
    return -1;
}

// Answers the "want to end ?" question that must be showing.
void answerEndQuestion(DWORD processId, int button) {
    const HWND question = e2e::waitForMessageBox(processId);
    ASSERT_NE(question, nullptr) << "no \"want to end ?\" question";
    EXPECT_EQ(e2e::messageBoxText(question), "want to end ?");
    EXPECT_EQ(e2e::windowText(question), "Select an option");
    e2e::pressDialogButton(question, button);
    ASSERT_TRUE(e2e::waitUntilGone(question));
}

class Program : public ::testing::Test {
protected:
    Program() {
        int number = 0;
        for (const char* progId : {"Zeta.X", "alpha.Y", "Alpha.Z", "Alpha"})
            classes.setText("CLSID\\{0C1A55E2-0000-4000-8000-00000000000" + std::to_string(++number) + "}\\ProgID", "",
                            progId);
    }
    void SetUp() override { ASSERT_TRUE(server.registered()); }

    e2e::TemporaryFolder folder;
    testsupport::ClassRootFixture classes;
    testsupport::RegisteredTestServer server{"oleclasses_program_test.log"};
};

TEST_F(Program, ListsEveryClassWithAProgIdSortedAndEndsOnYes) {
    e2e::ChildProcess program(programCommand(), folder.path());
    ASSERT_TRUE(program.started());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    const HWND view = e2e::findDescendant(list, "SysListView32");
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(e2e::readListViewHeaders(view), (std::vector<std::string>{"ProgID", "Server filename"}));
    const auto cells = e2e::readListView(view);
    std::vector<std::pair<std::string, std::string>> shown, expected;
    for (const auto& row : cells) {
        ASSERT_EQ(row.size(), 2u);
        shown.emplace_back(trimmed(row[0]), trimmed(row[1]));
    }
    for (const ExpectedRow& row : registeredClasses())
        expected.emplace_back(visibleProgId(row.progIdField), trimmed(row.server.substr(0, 85)));
    ASSERT_GT(shown.size(), 100u) << "Wine registers a few hundred classes with a ProgID";
    EXPECT_EQ(asSet(shown), asSet(expected)) << "the rows are the registered classes with a ProgID";
    std::vector<std::string> order;
    for (const auto& [progId, server] : shown)
        if (std::find(kOrderedProgIds.begin(), kOrderedProgIds.end(), progId) != kOrderedProgIds.end())
            order.push_back(progId);
    EXPECT_EQ(order, kOrderedProgIds);

    PostMessageA(list, WM_CLOSE, 0, 0);
    answerEndQuestion(program.id(), IDYES);
    EXPECT_EQ(program.waitForExit(20s), std::optional<DWORD>(0));
    EXPECT_TRUE(folder.files().empty()) << "the program writes no file";
}

TEST_F(Program, EnterInspectsTheClassAndNoKeepsTheListAndItsRow) {
    e2e::ChildProcess program(programCommand(), folder.path());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    const HWND view = e2e::findDescendant(list, "SysListView32");
    const auto before = e2e::readListView(view);
    const int row = rowOf(before, "Scripting.Dictionary");
    ASSERT_GE(row, 0);

    e2e::moveToRow(view, row);
    ASSERT_EQ(e2e::focusedRow(view), row);
    e2e::pressKey(view, VK_RETURN);

    // Scripting.Dictionary's type has functions and no variables.
    const HWND functions = e2e::waitForTitle(program.id(), "Functions for Scripting.Dictionary");
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(e2e::visibleWindows(program.id()).size(), 2u) << "no Variables window, only the list and this one";
    const auto lines = e2e::readListView(e2e::findDescendant(functions, "SysListView32"));
    std::vector<std::string> texts;
    for (const auto& cells : lines) texts.push_back(cells.at(0));
    EXPECT_THAT(texts, ::testing::Contains("STDCALL dispatch FUNC void Add( [in] PTR, [in] PTR )"));
    EXPECT_THAT(texts, ::testing::Contains("STDCALL dispatch PROPERTYGET int Count()"));
    PostMessageA(functions, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::waitUntilGone(functions));

    answerEndQuestion(program.id(), IDNO);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(e2e::readListView(view), before);
    EXPECT_EQ(e2e::focusedRow(view), row);

    e2e::pressKey(view, VK_ESCAPE);
    answerEndQuestion(program.id(), IDYES);
    EXPECT_EQ(program.waitForExit(20s), std::optional<DWORD>(0));
}

// Makes the row of `progId` current and presses Enter on it.
void chooseWithEnter(HWND view, const std::string& progId) {
    const int row = rowOf(e2e::readListView(view), progId);
    ASSERT_GE(row, 0) << progId;
    e2e::moveToRow(view, row);
    ASSERT_EQ(e2e::focusedRow(view), row);
    e2e::pressKey(view, VK_RETURN);
}

TEST_F(Program, SurvivesAClassThatAnswersOkWithoutTypeInformationAndAsksToEnd) {
    e2e::ChildProcess program(programCommand(), folder.path());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    const HWND view = e2e::findDescendant(list, "SysListView32");
    server.clearLog();
    chooseWithEnter(view, "OleClassesTest.TypeInfoNull");

    // No window and no message of the inspection: the next thing is the question.
    answerEndQuestion(program.id(), IDNO);
    EXPECT_EQ(e2e::visibleWindows(program.id()).size(), 1u) << "only the list window";
    EXPECT_EQ(server.log(), "OleClassesTest.TypeInfoNull created\nOleClassesTest.TypeInfoNull released\n");
    e2e::pressKey(view, VK_ESCAPE);
    answerEndQuestion(program.id(), IDYES);
    EXPECT_EQ(program.waitForExit(20s), std::optional<DWORD>(0));
    EXPECT_TRUE(folder.files().empty()) << "no error.log";
}

// A class whose creation answers success without an object created nothing:
// the user is told so and the program goes on.
TEST_F(Program, AClassThatCreatesNothingCannotBeCreatedAndTheProgramGoesOn) {
    e2e::ChildProcess program(programCommand(), folder.path());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    const HWND view = e2e::findDescendant(list, "SysListView32");
    chooseWithEnter(view, "OleClassesTest.DispatchNull");

    const HWND alert = e2e::waitForMessageBox(program.id());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(e2e::messageBoxText(alert), "can't create the object");
    EXPECT_EQ(e2e::windowText(alert), "Alert");
    e2e::pressDialogButton(alert, IDOK);
    ASSERT_TRUE(e2e::waitUntilGone(alert));
    answerEndQuestion(program.id(), IDNO);
    EXPECT_TRUE(IsWindowVisible(list));

    e2e::pressKey(view, VK_ESCAPE);
    answerEndQuestion(program.id(), IDYES);
    EXPECT_EQ(program.waitForExit(20s), std::optional<DWORD>(0));
    EXPECT_TRUE(folder.files().empty()) << "no error.log";
}

// A run-time error that nothing recovers (here the Variables window cannot be
// made) reaches the error handler that the program installs at start-up.
TEST_F(Program, AnInternalErrorIsShownAndLoggedAndQuitEndsWithExitCode1) {
    e2e::ChildProcess program(programCommand(), folder.path());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    chooseWithEnter(e2e::findDescendant(list, "SysListView32"), "OleClassesTest.NoVariablesWindow");

    const HWND dialog = e2e::waitForTitle(program.id(), "Error");
    ASSERT_NE(dialog, nullptr) << "no error dialog";
    std::ifstream logFile(folder.path() + "\\error.log", std::ios::binary);
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_THAT(log.str(), ::testing::HasSubstr("Operation: XBROWSE")) << "error.log";
    EXPECT_THAT(log.str(), ::testing::HasSubstr("Variables"));

    const HWND quit = FindWindowExA(dialog, nullptr, "Button", "Quit");
    ASSERT_NE(quit, nullptr);
    PostMessageA(quit, BM_CLICK, 0, 0);
    EXPECT_EQ(program.waitForExit(20s), std::optional<DWORD>(1));
}

std::string exportRegistry(const e2e::TemporaryFolder& folder, const std::string& name) {
    const std::string file = folder.path() + "\\" + name;
    e2e::ChildProcess regedit("regedit.exe /E \"" + file + "\"");
    EXPECT_TRUE(regedit.waitForExit(60s).has_value());
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Keys that Wine's own background services write while they run, whatever
// program is running: the service manager counts the services it starts
// (the first creation of a COM object starts one), the network service
// lists the network cards when it first starts, and the desktop process,
// started with the first window, names its display driver under a key that
// lasts until the prefix's processes end. Not this program's writes.
bool writtenByWineServices(const std::string& key) {
    return key == "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ServiceCurrent]" ||
           key.find("\\Windows NT\\CurrentVersion\\NetworkCards") != std::string::npos ||
           key.find("\\CurrentControlSet\\Control\\Video\\") != std::string::npos;
}

// A registry export (UTF-16) as one line per value, each led by its key.
std::vector<std::string> exportedValues(const std::string& exported) {
    std::string text;
    for (std::size_t i = 0; i + 1 < exported.size(); i += 2) {
        const unsigned code = static_cast<unsigned char>(exported[i]) | static_cast<unsigned char>(exported[i + 1]) << 8;
        text += code < 0x80 ? static_cast<char>(code) : '?';
    }
    std::vector<std::string> values;
    std::string key;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[')
            key = line;
        if (writtenByWineServices(key)) continue;
        values.push_back(line.front() == '[' ? key : key + " " + line);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The keys and values that only one of two registry exports holds, marked "-" or "+".
std::vector<std::string> changedLines(const std::string& before, const std::string& after) {
    const auto a = exportedValues(before), b = exportedValues(after);
    std::vector<std::string> removed, added, changes;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(removed));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    for (const auto& line : removed) changes.push_back("- " + line);
    for (const auto& line : added) changes.push_back("+ " + line);
    return changes;
}

// Starts the program, waits for its list and ends it with Yes.
void runUntilTheListShowsAndEnd(const e2e::TemporaryFolder& folder) {
    e2e::ChildProcess program(programCommand(), folder.path());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    PostMessageA(list, WM_CLOSE, 0, 0);
    answerEndQuestion(program.id(), IDYES);
    ASSERT_EQ(program.waitForExit(20s), std::optional<DWORD>(0));
}

TEST_F(Program, WritesNothingToTheRegistry) {
    e2e::TemporaryFolder dumps;
    const std::string before = exportRegistry(dumps, "before.reg");
    ASSERT_GT(before.size(), 1000u);
    runUntilTheListShowsAndEnd(folder);
    const std::string after = exportRegistry(dumps, "after.reg");
    EXPECT_EQ(changedLines(before, after), std::vector<std::string>{}) << "the registry changed during the run";
    EXPECT_TRUE(folder.files().empty());
}

// Reads nothing of the program's memory, so that it runs wherever the program
// does, also where another process's memory cannot be read: the class's row
// is worked out from the registry, and the windows are known by their titles
// and row counts.
TEST_F(Program, InspectsAClassWithVariablesAndFunctionsThenEndsOnYes) {
    std::vector<std::string> fields;
    for (const ExpectedRow& row : registeredClasses()) fields.push_back(row.progIdField);
    std::stable_sort(fields.begin(), fields.end());
    std::string stdPicture = std::string("StdPicture") + '\0';
    stdPicture.resize(40, ' ');
    const auto found = std::find(fields.begin(), fields.end(), stdPicture);
    ASSERT_NE(found, fields.end());
    const int row = static_cast<int>(found - fields.begin());

    e2e::ChildProcess program(programCommand(), folder.path());
    const HWND list = e2e::waitForTitle(program.id(), kListTitle);
    ASSERT_NE(list, nullptr);
    const HWND view = e2e::findDescendant(list, "SysListView32");
    ASSERT_EQ(e2e::rowCount(view), static_cast<int>(fields.size()));
    e2e::moveToRow(view, row);
    ASSERT_EQ(e2e::focusedRow(view), row);
    e2e::pressKey(view, VK_RETURN);

    // Wine's picture object: the Picture dispatch type of its standard type
    // library, five properties and one method. The variables come first; the
    // functions once their window is closed.
    const HWND variables = e2e::waitForTitle(program.id(), "Variables");
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(e2e::rowCount(e2e::findDescendant(variables, "SysListView32")), 5);
    PostMessageA(variables, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::waitUntilGone(variables));
    const HWND functions = e2e::waitForTitle(program.id(), "Functions for StdPicture");
    ASSERT_NE(functions, nullptr) << "the row chosen is StdPicture's";
    EXPECT_EQ(e2e::rowCount(e2e::findDescendant(functions, "SysListView32")), 1);
    PostMessageA(functions, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::waitUntilGone(functions));

    answerEndQuestion(program.id(), IDYES);
    EXPECT_EQ(program.waitForExit(20s), std::optional<DWORD>(0));
    EXPECT_TRUE(folder.files().empty());
}

}  // namespace
