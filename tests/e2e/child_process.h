// A program started by a test, ended when the test is done with it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace e2e {

class ChildProcess {
public:
    // Starts `commandLine` in `currentDirectory` (empty: the test's own).
    explicit ChildProcess(const std::string& commandLine, const std::string& currentDirectory = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return processId_; }
    // Waits until it has ended with its exit code; nothing after `timeout`
    // stretched by the tests' time scale.
    std::optional<DWORD> waitForExit(std::chrono::milliseconds timeout);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// The Windows form of a path of this machine's file system (Wine's Z: drive).
std::string windowsPath(const std::string& unixPath);

// A new empty folder under the temporary folder, removed with its contents at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }
    // The names of the files in it.
    std::vector<std::string> files() const;

private:
    std::string path_;
};

}  // namespace e2e
