#include <cstdint>

#include <oaidl.h>

#include "reader/dispatch_argument.h"
#include "reader/reader.h"

namespace reader {

runtime::Value GETTYPEINFOCOUNT(runtime::Arguments arguments) {
    IDispatch* const dispatch = dispatchArgument(arguments, "GETTYPEINFOCOUNT");
    UINT count = 0;
    // Only exactly S_OK counts: S_FALSE and other success codes are failures too.
    if (dispatch->GetTypeInfoCount(&count) != S_OK) return -1;
    return static_cast<double>(static_cast<std::int32_t>(count));
}

}  // namespace reader
