/*
 * Sorts the caller's rows by one element, stably, ascending or descending, and reports where a
 * followed row ended up. Cells order by kind first: logical, number, text, any other kind, then
 * nil. Within a kind, false comes before true, numbers go by value and texts byte by byte.
 */
#include "kit/browse_sort.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kit {

namespace {

int kindRank(const runtime::Value& value) {
    if (value.isLogical()) return 0;
    if (value.isNumber()) return 1;
    if (value.isText()) return 2;
    if (value.isNil()) return 4;
    return 3;
}

const runtime::Value& cellOf(const runtime::Value& row, std::size_t element) {
    static const runtime::Value nothing;
    if (row.isArray()) {
        const runtime::Array& fields = *row.array();
        return element < fields.size() ? fields[element] : nothing;
    }
    return element == 0 ? row : nothing;
}

}  // namespace

bool cellLess(const runtime::Value& a, const runtime::Value& b) {
    const int rankA = kindRank(a);
    const int rankB = kindRank(b);
    if (rankA != rankB) return rankA < rankB;
    switch (rankA) {
        case 0: return !a.logicalValue() && b.logicalValue();
        case 1: return a.number() < b.number();
        case 2: return a.text().compare(b.text()) < 0;  // char_traits<char> compares as unsigned char
        // Two values of the other kind, or two nils, count as equal, so the stable sort keeps
        // their order.
        default: return false;
    }
}

std::size_t sortRowsByElement(runtime::Array& rows, std::size_t element, bool descending, std::size_t followedRow) {
    std::vector<const runtime::Value*> keys;
    keys.reserve(rows.size());
    // The keys point into the rows and stay valid because no row moves until the order is
    // complete.
    for (const runtime::Value& row : rows) keys.push_back(&cellOf(row, element));

    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (descending)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return cellLess(*keys[b], *keys[a]); });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return cellLess(*keys[a], *keys[b]); });

    runtime::Array sorted;
    sorted.reserve(rows.size());
    std::size_t followedNow = followedRow;
    for (std::size_t position = 0; position < order.size(); ++position) {
        // For example, followed row 4 that sorts to position 0 comes back as 0. A followed row
        // past the last row is never matched and comes back unchanged.
        if (order[position] == followedRow) followedNow = position;
        sorted.push_back(std::move(rows[order[position]]));
    }
    rows.swap(sorted);  // the caller's own vector now holds the sorted rows
    return followedNow;
}

}  // namespace kit
