// Operations of the language runtime on texts, arrays and values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace runtime {

// True for a text made only of blanks (32), tabs (9), line feeds (10) and
// carriage returns (13), or of nothing; any other character, the zero
// character included, makes it false. Nil is empty, so are the number 0,
// the logical false, an array without elements and a null dispatch handle.
bool EMPTY(const Value& value);

// A text padded on the right with blanks to `width`, or cut to its first
// `width` characters. A number is first turned into text without leading
// blanks; any other value (nil, a logical value, an array) gives the empty text.
std::string PADR(const Value& value, std::size_t width);

// The text with its trailing blanks (32 only) removed, then its leading
// blanks, tabs, line feeds and carriage returns. Trailing tabs, line feeds,
// carriage returns and zero characters stay.
std::string ALLTRIM(std::string_view text);

// The number of characters of a text or of elements of an array (entries
// holding no value included); 0 for any other value.
std::size_t LEN(const Value& value);

// Appends `element` at the end of `array`.
void AADD(const ArrayRef& array, Value element);

}  // namespace runtime
