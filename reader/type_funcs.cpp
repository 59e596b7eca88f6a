#include <string>

#include <windows.h>
#include <oaidl.h>

#include "reader/bstr_to_ansi.h"
#include "reader/dispatch_argument.h"
#include "reader/first_type.h"
#include "reader/reader.h"
#include "reader/signature_line.h"
#include "reader/type_info_owners.h"

namespace reader {

runtime::Value GETTYPEFUNCS(runtime::Arguments arguments) {
    IDispatch* const dispatch = dispatchArgument(arguments, "GETTYPEFUNCS");
    const FirstType type(dispatch);
    if (!type.readable()) return runtime::makeArray(0);

    const UINT count = type.attributes().cFuncs;
    runtime::ArrayRef lines = runtime::makeArray(count);
    std::string line;  // one buffer for every line of the call
    // The first description or name that cannot be had ends the reading; the
    // entries after it keep no value.
    for (UINT i = 0; i < count; ++i) {
        const FunctionDescription function = type.function(i);
        if (!function) break;
        NameString name;
        if (!type.memberName(function->memid, name)) break;
        const AnsiName converted = BSTRTOANSI(name.get());
        name.reset();  // the wide name is not needed once converted
        composeSignatureLine(line, *function.get(), converted.view());
        (*lines)[i] = runtime::Value(std::string(line));
    }
    return lines;
}

}  // namespace reader
