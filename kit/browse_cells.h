// What a browse shows of the caller's rows: how many columns, and the text
// of one cell.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/value.h"

namespace kit {

// One column per element of the first row when that row is an array (at
// least one), else one column: a row of one text, or no rows at all.
std::size_t browseColumnCount(const runtime::Array& rows);

// Element `element` (0-based) of a row: for an array row that element (nil
// past its end), for any other row the row itself as element 0.
runtime::Value cellValue(const runtime::Value& row, std::size_t element);

// The same element without a copy, for walks over every row: a nil value
// owned by this module when the row has no such element.
const runtime::Value& cellAt(const runtime::Value& row, std::size_t element);

// The text a cell shows: a text unformatted, except that each zero character
// shows as a blank (a ProgID field shows its ProgID followed by blank space);
// nil shows blank; a number, logical value or array shows its short form.
std::string cellText(const runtime::Value& value);

// The default header of a column: "A", "B", ... "Z", "AA", "AB", ...
std::string defaultColumnHeader(std::size_t column);

// A column as the window shows it, for the report and the export.
struct ShownColumn {
    std::string header;
    std::size_t element = 0;  // element of a row, 0-based
    int width = 0;            // on screen, in pixels
};

}  // namespace kit
