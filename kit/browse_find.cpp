/*
 * Finds the row whose cell in one column matches typed text. It compares ASCII letters without
 * case and cuts each text at its first zero character, searching from a start row with optional
 * wrap.
 */
#include "kit/browse_find.h"

#include <string>

#include "kit/browse_cells.h"

namespace kit {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t index = 0; index < a.size(); ++index)
        if (asciiLower(a[index]) != asciiLower(b[index])) return false;
    return true;
}

bool matches(const runtime::Value& cell, std::string_view wanted, FindMatch match) {
    std::string shown;
    std::string_view text;
    if (cell.isText()) {
        text = cell.text();
        // A text with no zero character is kept whole, as find then gives npos.
        text = text.substr(0, text.find('\0'));
    } else {
        shown = cellText(cell);
        text = shown;
    }
    // For a prefix match the cell is cut to the wanted length. For example, "Excel.Application"
    // against "exc" compares "Exc"; a cell shorter than the wanted text fails the size check.
    if (match == FindMatch::Prefix) text = text.substr(0, wanted.size());
    return sameIgnoringAsciiCase(text, wanted);
}

}  // namespace

std::optional<std::size_t> findRow(const runtime::Array& rows, std::size_t element, std::string_view wanted,
                                   std::size_t start, FindMatch match, bool wrap) {
    const std::size_t count = rows.size();
    if (start >= count) start = 0;
    // With no rows both counts are 0, so the loop never runs and the modulo never divides by zero.
    // Without wrap, 5 rows from start 3 try rows 3 and 4 only.
    const std::size_t searched = wrap ? count : count - start;
    for (std::size_t step = 0; step < searched; ++step) {
        const std::size_t row = (start + step) % count;
        if (matches(cellAt(rows[row], element), wanted, match)) return row;
    }
    return std::nullopt;
}

}  // namespace kit
