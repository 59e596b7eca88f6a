/*
 * Implements the end-to-end helpers. ChildProcess starts a program with CreateProcessA and owns
 * its process handle, ending the program if it is still running when the object goes. windowsPath
 * maps a Unix path onto the Z: drive. TemporaryFolder makes a fresh, empty folder under the
 * temporary directory and removes it with its contents at the end. Waits are stretched by the
 * tests' time scale.
 */
#include "tests/e2e/child_process.h"

#include <filesystem>
#include <vector>

#include "tests/support/time_scale.h"

namespace e2e {

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& currentDirectory) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA takes a writable char pointer, so a zero-terminated copy is passed instead of
    // c_str().
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back('\0');
    if (CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &startup, &info)) {
        // The thread handle is not needed and is closed at once. If the start fails, process_
        // stays null and started() is false.
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
    }
}

ChildProcess::~ChildProcess() {
    if (!process_) return;
    // A zero-timeout wait tells whether the program is still running. If it is, it is ended with
    // code 255, and up to 5 seconds are allowed for it to go before the handle is closed.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 255);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

std::optional<DWORD> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto waited = testsupport::scaled(timeout);
    // With no process, or when the scaled wait runs out, no exit code comes back.
    if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(waited.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

std::string windowsPath(const std::string& unixPath) {
    // For example, "/tmp/a/b" becomes "Z:\tmp\a\b".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

TemporaryFolder::TemporaryFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    char name[MAX_PATH] = {};
    // A unique number of 0 asks for a generated name.
    GetTempFileNameA(base, "olc", 0, name);  // makes a file; a folder of the same name replaces it
    DeleteFileA(name);
    CreateDirectoryA(name, nullptr);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Errors are ignored, so a destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFolder::files() const {
    std::vector<std::string> names;
    std::error_code ignored;
    // The error_code form yields an empty list when the folder cannot be read. Only the top level
    // is listed.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace e2e
