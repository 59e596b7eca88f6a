/*
 * Wraps the program's entry function and provides a last-resort exit. runProgram installs the
 * allocation-failure hook first, then the caller's error handler, runs the entry and uninitialises
 * OLE once it returns. unrecoverableError, also called from that hook, writes through a stack
 * buffer and raw Win32 file calls only, so it needs no heap.
 */
#include <windows.h>

#include "runtime/startup.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "runtime/automation.h"
#include "runtime/owner.h"

namespace runtime {

namespace {

void closeFile(HANDLE file) { CloseHandle(file); }
using FileHandle = UniqueHandle<HANDLE, &closeFile>;

void writeAll(HANDLE file, const char* data, DWORD size) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // The write result is ignored: the process ends right after.
    WriteFile(file, data, size, &written, nullptr);
}

// Called by operator new when the allocator has nothing left.
void outOfMemory() { unrecoverableError(kOutOfMemoryError, kOutOfMemoryText); }

}  // namespace

void unrecoverableError(int code, const char* text) {
    // Memory may be exhausted: a stack buffer and plain file writes only.
    char line[256];
    const int length = std::snprintf(line, sizeof line, "Unrecoverable error %d: %s\r\n", code, text);
    // snprintf returns the full length it wanted, so a 300-character message is cut to the 255
    // bytes actually in the buffer.
    const DWORD size = length < 0 ? 0 : static_cast<DWORD>(std::min<int>(length, sizeof line - 1));

    writeAll(GetStdHandle(STD_ERROR_HANDLE), line, size);
    {
        const HANDLE opened = CreateFileA(kRuntimeLogFile, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        // The log handle closes when this block ends, before ExitProcess.
        const FileHandle log(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
        writeAll(log.get(), line, size);
    }
    ExitProcess(1);
}

int runProgram(void (*installErrorHandler)(), void (*entry)()) {
    // Set first so that allocations made while installing the handler are covered too.
    std::set_new_handler(&outOfMemory);
    if (installErrorHandler) installErrorHandler();
    entry();
    uninitializeOle();
    return 0;
}

}  // namespace runtime
