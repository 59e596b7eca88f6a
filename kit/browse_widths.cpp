/*
 * One walk over the rows measures every chosen column at once. Each column keeps only its `count`
 * longest cells by shown length, plus the shortest and longest lengths seen. Only after the walk
 * are the kept cells formatted again and cut, so at most `count` texts per column are built. A
 * length is capped at the shown limit, and a cell with no value counts as 0.
 */
#include "kit/browse_widths.h"

#include <algorithm>
#include <limits>

#include "kit/browse_cells.h"

namespace kit {

namespace {

std::size_t shownLength(const runtime::Value& cell, std::size_t shownLimit) {
    if (cell.isNil()) return 0;
    // Texts are measured by their size directly; other values are first turned into text by
    // cellText.
    const std::size_t length = cell.isText() ? cell.text().size() : cellText(cell).size();
    return std::min(length, shownLimit);
}

// The `count` longest cells met so far of one column, by shown length.
class LongestCells {
public:
    explicit LongestCells(std::size_t count) : count_(count) { cells_.reserve(count); }

    void offer(std::size_t length, std::size_t row) {
        shortest_ = std::min(shortest_, length);
        longest_ = std::max(longest_, length);
        // shortest_ and longest_ are updated before this return, so a count of 0 still reports a
        // common length.
        if (count_ == 0) return;
        if (cells_.size() < count_) {
            cells_.push_back({length, row});
            if (cells_.size() == count_) findWeakest();
            return;
        }
        // `<=` keeps ties with the earlier row. Example with count 2: lengths 5 (row 0) and 5 (row
        // 1) are kept, then 5 (row 2) is ignored. Next, 6 (row 3) replaces row 1, which is the
        // latest of the equal shortest cells.
        if (length <= cells_[weakest_].length) return;
        cells_[weakest_] = {length, row};
        findWeakest();
    }

    ColumnTexts texts(const runtime::Array& rows, std::size_t element, std::size_t shownLimit) const {
        ColumnTexts result;
        for (const Cell& cell : cells_) {
            std::string text = cellText(cellAt(rows[cell.row], element));
            if (text.size() > shownLimit) text.resize(shownLimit);
            result.longest.push_back(std::move(text));
        }
        // commonLength is set only when every cell had the same length; for example, every cell
        // showing 8 bytes gives 8.
        if (!rows.empty() && shortest_ == longest_) result.commonLength = longest_;
        return result;
    }

private:
    struct Cell {
        std::size_t length;
        std::size_t row;
    };

    // The cell the next longer one replaces: the shortest, the latest row among equals.
    void findWeakest() {
        weakest_ = 0;
        for (std::size_t index = 1; index < cells_.size(); ++index) {
            const Cell& cell = cells_[index];
            const Cell& weakest = cells_[weakest_];
            if (cell.length < weakest.length || (cell.length == weakest.length && cell.row > weakest.row))
                weakest_ = index;
        }
    }

    std::size_t count_;
    std::vector<Cell> cells_;
    std::size_t weakest_ = 0;
    std::size_t shortest_ = std::numeric_limits<std::size_t>::max();
    std::size_t longest_ = 0;
};

}  // namespace

std::vector<ColumnTexts> longestShownTexts(const runtime::Array& rows, const std::vector<std::size_t>& elements,
                                           std::size_t count, std::size_t shownLimit) {
    std::vector<LongestCells> columns(elements.size(), LongestCells(count));
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < elements.size(); ++column)
            columns[column].offer(shownLength(cellAt(rows[row], elements[column]), shownLimit), row);
    std::vector<ColumnTexts> texts;
    texts.reserve(elements.size());
    for (std::size_t column = 0; column < elements.size(); ++column)
        texts.push_back(columns[column].texts(rows, elements[column], shownLimit));
    return texts;
}

}  // namespace kit
