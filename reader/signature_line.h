// The one-line text of a function description: calling convention, function
// kind, invocation kind, return type, name, then the flags and type of each
// parameter in parentheses.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>
#include <oaidl.h>

namespace reader {

// Replaces the contents of `line` with the signature line of `function`
// named `name`, e.g. "STDCALL dispatch FUNC VARIANT_BOOL Nudge( [in] int,
// [optional] VARIANT )". Every separator is written even beside an empty
// text; a function without parameters ends in "()". The line grows as far as
// it needs: nothing is cut. When cParams is above 0 the description must
// give that many parameter records.
void composeSignatureLine(std::string& line, const FUNCDESC& function, std::string_view name);

}  // namespace reader
