// Recovery blocks: the scope in which a raised run-time error is caught.
#pragma once

#include <optional>
#include <utility>

#include "runtime/runtime_error.h"

namespace runtime {

// How raise() treats an error while a scope of this kind is innermost.
enum class ErrorRouting { Recover, Handler };

// Pushes a routing for its lifetime. Recover makes raise() throw to the
// enclosing recover(); Handler sends errors to the error handler even when a
// recovery block further out is active (a callback that must not be caught by
// whoever opened the window around it).
class ErrorRoutingScope {
public:
    explicit ErrorRoutingScope(ErrorRouting routing);
    ~ErrorRoutingScope();
    ErrorRoutingScope(const ErrorRoutingScope&) = delete;
    ErrorRoutingScope& operator=(const ErrorRoutingScope&) = delete;
};

// True when raise() would throw rather than call the error handler.
bool insideRecovery();

// Runs `body` as a recovery block: a run-time error raised inside it (and not
// inside a nested Handler scope) ends the body and is handed back; errors
// raised outside it are not affected. Any other exception passes through.
template <class Body>
std::optional<RuntimeError> recover(Body&& body) {
    ErrorRoutingScope scope(ErrorRouting::Recover);
    try {
        std::forward<Body>(body)();
    } catch (const RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace runtime
