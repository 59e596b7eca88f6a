/*
 * Installs a last-resort handler for run-time errors. Each error is appended with a timestamp to
 * error.log in the current directory, then shown in the error dialog, and the process ends with
 * exit code 1 once the dialog returns.
 */
#include "kit/error_handler.h"

#include <windows.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "kit/error_dialog.h"
#include "runtime/owner.h"
#include "runtime/runtime_error.h"

namespace kit {

namespace {

constexpr const char* kLogFileName = "error.log";

void closeFile(std::FILE* file) { std::fclose(file); }
using File = runtime::UniqueHandle<std::FILE*, &closeFile>;

std::string timestampLine() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char line[64];
    // Every field is zero-padded to a fixed width, so each entry's first line has the same length
    // and lines up in the log.
    std::snprintf(line, sizeof line, "Date: %04u-%02u-%02u  Time: %02u:%02u:%02u\n", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return line;
}

// Appends the report, so that the log keeps the errors of earlier runs too.
void writeErrorLog(const runtime::RuntimeError& error) {
    const File log(std::fopen(kLogFileName, "ab"));
    // If the log cannot be opened, nothing is written, but the dialog and the exit still follow.
    if (!log) return;
    const std::string entry = timestampLine() + error.report() + "\n";
    std::fwrite(entry.data(), 1, entry.size(), log.get());
}

void errorHandler(const runtime::RuntimeError& error) {
    writeErrorLog(error);
    ErrorDialog::show(error);
    // The process ends whatever the user did in the dialog, so execution never continues past an
    // error that reached this handler.
    ExitProcess(1);
}

}  // namespace

void ERRORSYS() { runtime::setErrorHandler(&errorHandler); }

}  // namespace kit
