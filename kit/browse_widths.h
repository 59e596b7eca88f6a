// Which cell texts decide how wide a browse column must be. Measuring a text
// in a font costs far more than reading its length, so a column's width is
// measured on its longest texts only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace kit {

struct ColumnTexts {
    // The column's longest texts as shown, cut to the shown limit; among texts
    // of equal length the earlier rows'.
    std::vector<std::string> longest;
    // The length every cell of the column shows when it is the same for all
    // (a column of fixed-width fields), else 0.
    std::size_t commonLength = 0;
};

// For each element in `elements` (0-based), in one walk over the rows: its
// `count` longest texts as shown, each text counted up to `shownLimit` bytes.
std::vector<ColumnTexts> longestShownTexts(const runtime::Array& rows, const std::vector<std::size_t>& elements,
                                           std::size_t count, std::size_t shownLimit);

}  // namespace kit
