// Sorting a browse's rows by one column, as a click on its header does.
#pragma once

#include <cstddef>

#include "runtime/value.h"

namespace kit {

// The browse window's own order of cells: logical values (false first), then
// numbers, then texts by their bytes taken as unsigned values (a text before
// each longer text that begins with it), then arrays and handles, and cells
// holding no value last.
bool cellLess(const runtime::Value& a, const runtime::Value& b);

// Sorts the rows in place, stably, by element `element` of each row,
// ascending or descending (equal rows keep their order either way). Returns
// where the row that stood at `followedRow` (0-based) stands now.
std::size_t sortRowsByElement(runtime::Array& rows, std::size_t element, bool descending, std::size_t followedRow);

}  // namespace kit
