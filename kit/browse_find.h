// Finding a row by the text typed on the list: the list view gathers the
// typed characters and asks its owner which row they name.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "runtime/value.h"

namespace kit {

enum class FindMatch {
    Prefix,     // the cell's text begins with the wanted text
    WholeText,  // the cell's text is the wanted text
};

// The first row (0-based), from `start` on and, when `wrap`, round the end
// and back up to `start`, whose cell `element` matches `wanted`; ASCII
// letters compare without regard to case, every other byte exactly. A cell
// matches on its text as shown, except that a text ends at its first zero
// character: a ProgID field matches on its ProgID, never on the blanks that
// fill the field. A start past the last row starts at the first.
std::optional<std::size_t> findRow(const runtime::Array& rows, std::size_t element, std::string_view wanted,
                                   std::size_t start, FindMatch match, bool wrap);

}  // namespace kit
