// The test COM server registered in the test prefix for the life of an
// object, with its event log pointed at a file of the object's own.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>
#include <ole2.h>

#include "runtime/owner.h"
#include "tests/fixtures/test_server/test_server_classes.h"

namespace testsupport {

class RegisteredTestServer {
public:
    // `logName` names the log file in the temporary folder.
    explicit RegisteredTestServer(const std::string& logName) {
        std::array<char, MAX_PATH> folder{};
        GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
        logPath_ = std::string(folder.data()) + logName;
        DeleteFileA(logPath_.c_str());
        SetEnvironmentVariableA(testserver::logVariable, logPath_.c_str());
        server_.reset(LoadLibraryA(OLECLASSES_TEST_SERVER_DLL));
        registered_ = server_ && call("DllRegisterServer") == S_OK;
    }
    ~RegisteredTestServer() {
        if (registered_) call("DllUnregisterServer");
        SetEnvironmentVariableA(testserver::logVariable, nullptr);
        DeleteFileA(logPath_.c_str());
    }
    RegisteredTestServer(const RegisteredTestServer&) = delete;
    RegisteredTestServer& operator=(const RegisteredTestServer&) = delete;

    bool registered() const { return registered_; }
    const std::string& logPath() const { return logPath_; }

    std::string log() const {
        std::ifstream file(logPath_, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Adds a line of the test's own, so that the log shows what happened when.
    void note(const std::string& line) const {
        std::ofstream file(logPath_, std::ios::binary | std::ios::app);
        file << line << "\n";
    }
    void clearLog() const { DeleteFileA(logPath_.c_str()); }

    HRESULT call(const char* entry) const {
        using Entry = HRESULT(STDAPICALLTYPE*)();
        const FARPROC address = GetProcAddress(server_.get(), entry);
        if (!address) return E_NOTIMPL;
        return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address))();
    }

private:
    static void freeLibrary(HMODULE module) { FreeLibrary(module); }
    runtime::UniqueHandle<HMODULE, &RegisteredTestServer::freeLibrary> server_;
    std::string logPath_;
    bool registered_ = false;
};

}  // namespace testsupport
