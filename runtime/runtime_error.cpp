/*
 * Decides where a raised RuntimeError goes, using one process-wide handler and a per-thread stack
 * of routings. ErrorRoutingScope pushes onto that stack when built and pops when destroyed, so
 * scopes must end in the reverse order they began. insideRecovery looks only at the top entry, so
 * a Handler scope opened inside a Recover scope sends errors to the handler again. raise throws
 * when the top entry is Recover; otherwise it calls the installed handler, and ends the process
 * with status 1 if that handler returns.
 */
#include "runtime/runtime_error.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/recovery.h"

namespace runtime {

namespace {

// Until the GUI kit installs its handler: report on the error output and end.
void defaultErrorHandler(const RuntimeError& error) {
    std::fputs(error.report().c_str(), stderr);
    std::fflush(stderr);
    // The default handler never returns, so raise's own exit is never reached while it is
    // installed.
    std::exit(1);
}

// Shared by every thread, whereas the routing below is kept per thread.
ErrorHandler installedHandler = &defaultErrorHandler;

// An empty stack means no scope is open on this thread, and raise goes to the handler.
thread_local std::vector<ErrorRouting> routingStack;

const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Warning: return "Warning";
        case Severity::Error: return "Error";
        case Severity::Catastrophic: return "Catastrophic";
    }
    // Reached only for a value outside the three enumerators; it is reported as an error.
    return "Error";
}

}  // namespace

std::string RuntimeError::report() const {
    std::string text;
    // The headline joins subsystem and generic code, e.g. "BASE/1  Argument error" for an argument
    // error of the BASE subsystem.
    text += "Error description: " + subsystem + "/" + std::to_string(genCode) + "  " + description + "\n";
    text += "Severity: " + std::string(severityName(severity)) + "\n";
    text += "Subsystem: " + subsystem + "\n";
    text += "Generic code: " + std::to_string(genCode) + "\n";
    text += "Subcode: " + std::to_string(subCode) + "\n";
    text += "OS code: " + std::to_string(osCode) + "\n";
    text += "Operation: " + operation + "\n";
    text += "Arguments: " + std::to_string(arguments.size()) + "\n";
    // Arguments are numbered from 1 in the report.
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += "  [" + std::to_string(i + 1) + "] " + describe(arguments[i]) + "\n";
    text += std::string("Can retry: ") + (canRetry ? "yes" : "no") + "\n";
    text += std::string("Can default: ") + (canDefault ? "yes" : "no") + "\n";
    return text;
}

RuntimeError argumentError(std::string subsystem, int subCode, std::string operation, Arguments arguments) {
    RuntimeError error;
    error.severity = Severity::Error;
    error.subsystem = std::move(subsystem);
    error.genCode = kGenericArgumentError;
    error.description = kArgumentErrorDescription;
    error.subCode = subCode;
    error.osCode = 0;
    error.operation = std::move(operation);
    // The span does not own its values, so they are copied into the error before the caller's
    // array goes away.
    error.arguments.assign(arguments.begin(), arguments.end());
    error.canRetry = false;
    error.canDefault = false;
    return error;
}

ErrorHandler setErrorHandler(ErrorHandler handler) {
    const ErrorHandler previous = installedHandler;
    // A null handler restores the default, so installedHandler is never null and raise can call it
    // without a check.
    installedHandler = handler ? handler : &defaultErrorHandler;
    return previous;
}

ErrorRoutingScope::ErrorRoutingScope(ErrorRouting routing) { routingStack.push_back(routing); }
ErrorRoutingScope::~ErrorRoutingScope() { routingStack.pop_back(); }

bool insideRecovery() { return !routingStack.empty() && routingStack.back() == ErrorRouting::Recover; }

void raise(const RuntimeError& error) {
    // Throws a copy of the error, which the innermost recover() catches.
    if (insideRecovery()) throw error;
    installedHandler(error);
    std::exit(1);
}

}  // namespace runtime
