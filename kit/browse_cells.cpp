/*
 * Turns the caller's rows into cells: a column count taken from the first row, a cell fetched by
 * element with nil past the end, its shown text, and letter headers.
 */
#include "kit/browse_cells.h"

#include <algorithm>

namespace kit {

std::size_t browseColumnCount(const runtime::Array& rows) {
    // Only the first row is looked at; an empty array as the first row still gives one column.
    if (rows.empty() || !rows.front().isArray()) return 1;
    return std::max<std::size_t>(1, rows.front().array()->size());
}

runtime::Value cellValue(const runtime::Value& row, std::size_t element) { return cellAt(row, element); }

const runtime::Value& cellAt(const runtime::Value& row, std::size_t element) {
    static const runtime::Value nil;
    if (row.isArray()) {
        const runtime::Array& fields = *row.array();
        return element < fields.size() ? fields[element] : nil;
    }
    return element == 0 ? row : nil;
}

std::string cellText(const runtime::Value& value) {
    if (value.isNil()) return {};
    if (!value.isText()) return runtime::describe(value);
    std::string text = value.text();
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

std::string defaultColumnHeader(std::size_t column) {
    std::string header;
    // This is bijective base 26, built from the last letter forward. Column 25 gives n = 26, 'Z',
    // then n = 0, so "Z". Column 26 gives n = 27, 'A', then n = 1, 'A', so "AA".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        header.insert(header.begin(), static_cast<char>('A' + (n - 1) % 26));
    return header;
}

}  // namespace kit
