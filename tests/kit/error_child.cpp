// Installs the kit's error handler, then raises a run-time error that no
// recovery catches: the error dialog shows it until the user quits.
#include "kit/error_handler.h"
#include "runtime/runtime_error.h"

int main() {
    kit::ERRORSYS();
    const runtime::Value arguments[] = {runtime::Value("Scripting.Dictionary"), runtime::Value(7)};
    runtime::raise(runtime::argumentError("BASE", 1234, "SUBSTR", arguments));
}
