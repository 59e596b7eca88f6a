// The run-time error object and how an error is raised.
//
// An error raised inside a recovery block (see recovery.h) unwinds to that
// block as a C++ exception. Anywhere else it goes to the installed error
// handler, which ends the process: an error that allows neither retry nor
// default can only be quit.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace runtime {

enum class Severity { Warning = 1, Error = 2, Catastrophic = 3 };

// Generic error codes and their descriptions.
inline constexpr int kGenericArgumentError = 1;
inline constexpr const char* kArgumentErrorDescription = "Argument error";
inline constexpr int kGenericCreateError = 20;
inline constexpr const char* kCreateErrorDescription = "Cannot create the object";

// The runtime's own subsystems and sub codes.
inline constexpr const char* kBaseSubsystem = "BASE";
inline constexpr const char* kOleSubsystem = "OLE";
inline constexpr int kNoArraySubCode = 1;         // an array operation got no array
inline constexpr int kNameConversionSubCode = 2;  // the object name could not be made wide
inline constexpr int kClassNotFoundSubCode = 3;   // no class identifier for the name
inline constexpr int kCreateInstanceSubCode = 4;  // the class gave no IDispatch object

class RuntimeError : public std::exception {
public:
    Severity severity = Severity::Error;
    std::string subsystem;
    int genCode = 0;
    std::string description;
    int subCode = 0;
    int osCode = 0;
    std::string operation;
    std::vector<Value> arguments;
    bool canRetry = false;
    bool canDefault = false;

    const char* what() const noexcept override { return description.c_str(); }

    // A multi-line report of every field, as the error dialog and the error log show it.
    std::string report() const;
};

// The argument error: severity error, generic code 1 "Argument error",
// operating-system code 0, no retry, no default.
RuntimeError argumentError(std::string subsystem, int subCode, std::string operation, Arguments arguments);

// What happens to an error raised outside every recovery block. The handler
// must not return; if it does, the process ends with exit status 1.
using ErrorHandler = void (*)(const RuntimeError&);

// Installs a handler and hands back the one it replaces.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Raises a run-time error: unwinds to the innermost recovery block when one is
// active on this thread, else hands the error to the error handler.
[[noreturn]] void raise(const RuntimeError& error);

}  // namespace runtime
