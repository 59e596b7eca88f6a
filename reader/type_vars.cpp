#include <string>

#include <windows.h>
#include <oaidl.h>

#include "reader/bstr_to_ansi.h"
#include "reader/dispatch_argument.h"
#include "reader/first_type.h"
#include "reader/reader.h"
#include "reader/type_info_owners.h"

namespace reader {

runtime::Value GETTYPEVARS(runtime::Arguments arguments) {
    IDispatch* const dispatch = dispatchArgument(arguments, "GETTYPEVARS");
    const FirstType type(dispatch);
    if (!type.readable()) return runtime::makeArray(0);

    const UINT count = type.attributes().cVars;
    runtime::ArrayRef names = runtime::makeArray(count);
    // The first description or name that cannot be had ends the reading; the
    // entries after it keep no value.
    for (UINT i = 0; i < count; ++i) {
        const VariableDescription variable = type.variable(i);
        if (!variable) break;
        NameString name;
        if (!type.memberName(variable->memid, name)) break;
        const AnsiName converted = BSTRTOANSI(name.get());
        (*names)[i] = runtime::Value(std::string(converted.view()));
    }
    return names;
}

}  // namespace reader
