/*
 * Takes the IDispatch pointer out of a reader call's first argument, or raises the reader's
 * argument error and does not return.
 */
#include "reader/dispatch_argument.h"

#include "runtime/runtime_error.h"

namespace reader {

IDispatch* dispatchArgument(runtime::Arguments arguments, const char* operation) {
    if (!arguments.empty() && arguments.front().isDispatch()) {
        if (IDispatch* const pointer = arguments.front().dispatch().pointer) return pointer;
    }
    runtime::raise(runtime::argumentError(kReaderSubsystem, kNoDispatchHandleSubCode, operation, arguments));
}

}  // namespace reader
