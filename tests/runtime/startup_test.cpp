// The process around the entry function, seen from outside: the start-up
// helper program runs as a child process in a fresh current directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/time_scale.h"

namespace {

// Keeps the trailing separator, since find_last_of plus one cuts just after it, so the child's
// file name can be appended directly.
std::string directoryOfThisProgram() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path, length);
    return text.substr(0, text.find_last_of("\\/") + 1);
}

// Reads in binary mode, so the "\r\n" endings the tests expect come through unchanged.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A temporary folder that goes with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // The process id keeps folders of test programs running at once apart, and the counter,
        // raised for each folder, keeps one program's folders apart.
        path_ = std::string(base) + "runtime-startup-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(counter_++);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TemporaryFolder() {
        WIN32_FIND_DATAA found;
        // Deletes the files directly inside first, since RemoveDirectoryA succeeds only on an
        // empty folder; the "." and ".." entries also come through the search, and deleting them
        // just fails.
        const HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do DeleteFileA((path_ + "\\" + found.cFileName).c_str());
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path_.c_str());
    }
    // Not copyable, so only one object removes the folder.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const char* name) const { return path_ + "\\" + name; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

struct ChildResult {
    // Left at all ones when the child never starts, so a failed start can never read as exit code
    // zero.
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;  // standard output and error output together
};

// Runs the helper program with `mode` in `folder` and waits for it to end.
ChildResult runChild(const char* mode, const TemporaryFolder& folder) {
    ChildResult result;
    // The handle must be inheritable, together with CreateProcessA's inherit flag TRUE, for the
    // child to write to it as its standard handles.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const std::string outputPath = folder.file("output.txt");
    const HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(output, INVALID_HANDLE_VALUE);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without STARTF_USESTDHANDLES the two handles below are ignored; both point at one file, so
    // both kinds of output land together in the order written.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const std::string program = directoryOfThisProgram() + "runtime_startup_child.exe";
    // The program path is quoted so blanks in it keep it one argument; the child reads the mode as
    // argv[1].
    std::string commandLine = "\"" + program + "\" " + mode;
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.path().c_str(), &startup, &process);
    // The parent's copy is closed at once; the child writes through its inherited copy, and the
    // file is read only after the child has ended.
    CloseHandle(output);
    EXPECT_TRUE(started) << program << " error " << GetLastError();
    if (!started) return result;
    using namespace std::chrono_literals;
    // A child that hangs fails this expectation after the scaled 60 seconds instead of blocking
    // the test run.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, static_cast<DWORD>(testsupport::scaled(60s).count())),
              WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.output = readFile(outputPath);
    return result;
}

}  // namespace

// The object mode also checks in the child that OLE is undone after runProgram returns; its exit
// code 3 or 4 reports a failed check there, not a run-time error.
TEST(Startup, EndsWithZeroAfterTheEntryReturnsAndUndoesOle) {
    TemporaryFolder folder;
    const ChildResult child = runChild("object", folder);
    EXPECT_EQ(child.exitCode, 0u) << child.output;  // 3: OLE left initialised, 4: no error handler
    EXPECT_EQ(child.output, "");
    // A normal end must not create the log at all.
    EXPECT_EQ(GetFileAttributesA(folder.file("runtime-error.log").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Startup, OutOfMemoryEndsTheProcessWithItsUnrecoverableError) {
    TemporaryFolder folder;
    {
        // An existing entry shows that the child appends to the log instead of replacing it.
        std::ofstream earlier(folder.file("runtime-error.log"), std::ios::binary);
        earlier << "an earlier entry\r\n";
    }
    const ChildResult child = runChild("memory", folder);
    EXPECT_EQ(child.exitCode, 1u);
    EXPECT_EQ(child.output, "Unrecoverable error 9006: Out of memory\r\n");
    EXPECT_EQ(readFile(folder.file("runtime-error.log")),
              "an earlier entry\r\nUnrecoverable error 9006: Out of memory\r\n");
}

TEST(Startup, AnErrorThatNoRecoveryCatchesEndsTheProcessWithOne) {
    TemporaryFolder folder;
    const ChildResult child = runChild("error", folder);
    EXPECT_EQ(child.exitCode, 1u);
    // Only the operation name given to argumentError is checked, not the whole message.
    EXPECT_NE(child.output.find("Operation: CHILD"), std::string::npos) << child.output;
}
