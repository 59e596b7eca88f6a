// The frame shared by the reader's entry functions: taking the dispatch
// handle out of the call's first argument.
#pragma once

#include <oaidl.h>

#include "runtime/value.h"

namespace reader {

inline constexpr const char* kReaderSubsystem = "WINOLE";
inline constexpr int kNoDispatchHandleSubCode = 1001;

// The IDispatch pointer of argument 1. When the argument is missing, is not a
// dispatch handle, or holds a null pointer, raises the argument error naming
// `operation` with the call's arguments attached, and never returns.
IDispatch* dispatchArgument(runtime::Arguments arguments, const char* operation);

}  // namespace reader
