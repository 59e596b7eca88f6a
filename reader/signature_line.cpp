/*
 * Builds one signature line from the kind and type lookups, writing each looked-up text followed
 * by a blank, then the name and the parenthesised parameter list.
 */
#include "reader/signature_line.h"

#include "reader/kind_names.h"
#include "reader/type_names.h"

namespace reader {

void composeSignatureLine(std::string& line, const FUNCDESC& function, std::string_view name) {
    line.clear();
    line.append(CALLCONVNAME(function.callconv)).append(" ");
    line.append(FUNCKINDNAME(function.funckind)).append(" ");
    line.append(INVOKEKINDNAME(function.invkind)).append(" ");
    line.append(VARTYPENAME(function.elemdescFunc.tdesc.vt)).append(" ");
    line.append(name).append("(");
    // cParams is signed: a count of 0 or less means no parameters.
    for (SHORT k = 0; k < function.cParams; ++k) {
        const ELEMDESC& parameter = function.lprgelemdescParam[k];
        // For two parameters, the list reads "( a, b )": a blank after "(" for the first, ", "
        // before each later one, and a blank after the last.
        line.append(k == 0 ? " " : ", ");
        line.append(PARAMFLAGNAME(parameter.paramdesc.wParamFlags)).append(" ");
        line.append(VARTYPENAME(parameter.tdesc.vt));
        if (k == function.cParams - 1) line.append(" ");
    }
    line.append(")");
}

}  // namespace reader
