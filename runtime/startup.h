// The process around the program's entry function.
#pragma once

namespace runtime {

// Starts the runtime (allocator failure handling and the rest of its set-up),
// calls `installErrorHandler` (the GUI kit's ERRORSYS), then `entry` (MAIN);
// when it returns, shuts down (OLE uninitialised when the runtime initialised
// it) and hands back the exit code 0. Command-line arguments are not passed on.
int runProgram(void (*installErrorHandler)(), void (*entry)());

// Ends the process at once with "Unrecoverable error <code>: <text>" on the
// error output and in the runtime's own log file in the current directory,
// exit status 1.
[[noreturn]] void unrecoverableError(int code, const char* text);

inline constexpr int kOutOfMemoryError = 9006;
inline constexpr const char* kOutOfMemoryText = "Out of memory";

// The runtime's own log of unrecoverable errors, appended to in the current directory.
inline constexpr const char* kRuntimeLogFile = "runtime-error.log";

}  // namespace runtime
