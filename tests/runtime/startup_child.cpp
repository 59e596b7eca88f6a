// A program around runProgram for the start-up tests, which run it as a
// child process. Its one argument picks what its entry function does:
//   object  creates an object and drops it; after runProgram the program
//           checks that OLE was undone (exit code 3 if not)
//   memory  asks for more memory than there is
//   error   raises a run-time error with no handler but the stand-in
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/automation.h"
#include "runtime/runtime_error.h"
#include "runtime/startup.h"

namespace {

bool handlerInstalled = false;

void installHandler() { handlerInstalled = true; }

void createObject() {
    if (!handlerInstalled) std::exit(4);
    runtime::CREATEOBJECT("Scripting.Dictionary");
}

void exhaustMemory() {
    volatile std::size_t impossible = static_cast<std::size_t>(-1) / 2;
    void* block = ::operator new(impossible);
    std::printf("allocated %p\n", block);  // not reached
}

void raiseError() { runtime::raise(runtime::argumentError("TEST", 42, "CHILD", {})); }

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "object") == 0) {
        const int code = runtime::runProgram(&installHandler, &createObject);
        // The thread has no OLE left when the runtime undid its own initialisation.
        const HRESULT probe = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (SUCCEEDED(probe)) CoUninitialize();
        return probe == S_OK ? code : 3;
    }
    if (std::strcmp(mode, "memory") == 0) return runtime::runProgram(nullptr, &exhaustMemory);
    if (std::strcmp(mode, "error") == 0) return runtime::runProgram(nullptr, &raiseError);
    return 2;
}
