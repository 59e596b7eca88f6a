// OLE initialised for the test thread for the life of a fixture.
#pragma once

#include <ole2.h>

namespace testsupport {

class OleSession {
public:
    OleSession() : result_(OleInitialize(nullptr)) {}
    ~OleSession() {
        if (SUCCEEDED(result_)) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

}  // namespace testsupport
