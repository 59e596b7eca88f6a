// ERRORSYS in a program of its own: the error dialog shows the error, the
// report is added to error.log in the current directory, and Quit ends the
// process with exit code 1.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kit/error_dialog.h"
#include "runtime/owner.h"
#include "tests/kit/driver.h"

namespace {

using namespace kittest;

// Gives UniqueHandle a plain function to take the address of as its closer.
void closeHandle(HANDLE handle) { CloseHandle(handle); }
using Handle = runtime::UniqueHandle<HANDLE, &closeHandle>;

std::string besideThisProgram(const std::string& name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Keeps everything through the last separator; a path without one gives just the name, since
    // npos + 1 is 0.
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

struct WindowOfProcess {
    DWORD process;
    HWND found = nullptr;
};

// Unlike the driver's window search, this one matches the child's process id, and it identifies
// the window by the error dialog's title.
BOOL CALLBACK findErrorDialog(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowOfProcess*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.process && IsWindowVisible(window) && windowText(window) == kit::ErrorDialog::kTitle) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// A fresh folder under the temporary folder, removed with what it holds.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        // The process id in the name keeps concurrent test processes from sharing a folder; a
        // failing CreateDirectoryA is not checked.
        path_ = std::string(base) + "kit-errorsys-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TemporaryFolder() {
        // Only error.log is deleted, so RemoveDirectoryA fails and leaves the folder if anything
        // else was written into it.
        DeleteFileA(file("error.log").c_str());
        RemoveDirectoryA(path_.c_str());
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

std::string fileText(const std::string& path) {
    // Read in binary so line endings are compared as written; a missing file yields an empty
    // string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ErrorHandler, LogsTheErrorShowsItAndQuitEndsWithExitCode1) {
    const TemporaryFolder folder;
    // Content already in the log, used to check that the new report is appended after it rather
    // than replacing it.
    const std::string earlierRun = "Date: 2026-01-02  Time: 03:04:05\nan earlier run's report\n";
    {
        std::ofstream earlier(folder.file("error.log"), std::ios::binary);
        earlier << earlierRun;
    }
    std::string commandLine = besideThisProgram("kit_error_child.exe");
    // Quoted so that a program path containing spaces stays one argument when CreateProcessA
    // parses the command line.
    commandLine.insert(commandLine.begin(), '"');
    commandLine.push_back('"');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The child runs in the temporary folder, so its error.log is the one prepared above;
    // CreateProcessA needs the command line in a writable buffer, hence data().
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.path().c_str(), &startup, &started));
    // Owned from here on, so both handles are closed on every return, including a failed ASSERT.
    const Handle process(started.hProcess);
    const Handle thread(started.hThread);

    WindowOfProcess search{started.dwProcessId};
    const bool shown = waitUntil([&] {
        EnumWindows(&findErrorDialog, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, 30s);
    // The child is ended with code 99 before the assertion fails, so it does not stay open behind
    // the test.
    if (!shown) TerminateProcess(process.get(), 99);
    ASSERT_TRUE(shown) << "no error dialog";

    std::string shownText;
    // The error text may be spread over several Edit controls, so all of them are joined before
    // searching.
    for (const HWND field : childrenOfClass(search.found, "Edit")) shownText += windowText(field);
    for (const char* part : {"Argument error", "Subsystem: BASE", "Subcode: 1234", "Operation: SUBSTR",
                             "\"Scripting.Dictionary\"", "[2] 7"})
        EXPECT_NE(shownText.find(part), std::string::npos) << part << " in\n" << shownText;
    EXPECT_EQ(FindWindowExA(search.found, nullptr, "Button", "Retry"), nullptr);
    EXPECT_EQ(FindWindowExA(search.found, nullptr, "Button", "Default"), nullptr);

    // The report is written before the dialog shows, after those of earlier runs.
    const std::string log = fileText(folder.file("error.log"));
    // The earlier run's text must still be the exact start of the file.
    EXPECT_EQ(log.substr(0, earlierRun.size()), earlierRun) << log;
    EXPECT_NE(log.find("Argument error"), std::string::npos) << log;
    EXPECT_NE(log.find("SUBSTR"), std::string::npos) << log;
    EXPECT_NE(log.find("Date: "), std::string::npos) << log;

    const HWND quit = FindWindowExA(search.found, nullptr, "Button", "Quit");
    ASSERT_TRUE(quit);
    // Posted, so this thread does not wait inside the click while the child shuts down.
    PostMessageA(quit, BM_CLICK, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_EQ(exitCode, 1u);
}

}  // namespace
