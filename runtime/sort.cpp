#include "runtime/sort.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "runtime/runtime_error.h"

namespace runtime {

namespace {

// Kinds in the default order: numbers, logical values, texts, the rest,
// and entries holding no value last.
int kindRank(const Value& value) {
    if (value.isNumber()) return 0;
    if (value.isLogical()) return 1;
    if (value.isText()) return 2;
    if (value.isNil()) return 4;
    return 3;
}

using Items = std::vector<Value*>;

// Sorts items[first, first + n): the first n/2 (the smaller part when n is
// odd) and the rest are sorted, then merged; the second part's next item goes
// first only when it is less than the first part's next item.
template <class Less>
void mergeSort(Items& items, Items& buffer, std::size_t first, std::size_t n, const Less& less) {
    if (n < 2) return;
    const std::size_t half = n / 2;
    mergeSort(items, buffer, first, half, less);
    mergeSort(items, buffer, first + half, n - half, less);

    std::copy_n(items.begin() + first, half, buffer.begin());
    std::size_t left = 0;
    std::size_t right = first + half;
    std::size_t out = first;
    const std::size_t end = first + n;
    while (left < half && right < end) {
        if (less(*items[right], *buffer[left]))
            items[out++] = items[right++];
        else
            items[out++] = buffer[left++];
    }
    while (left < half) items[out++] = buffer[left++];
}

}  // namespace

bool defaultLess(const Value& a, const Value& b) {
    const int rankA = kindRank(a);
    const int rankB = kindRank(b);
    if (rankA != rankB) return rankA < rankB;
    if (a.isText()) {
        // memcmp compares bytes as unsigned values; on a tie the shorter text is the prefix.
        const std::string& x = a.text();
        const std::string& y = b.text();
        const int order = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
        return order < 0 || (order == 0 && x.size() < y.size());
    }
    if (a.isNumber()) return a.number() < b.number();
    if (a.isLogical()) return !a.logicalValue() && b.logicalValue();
    return false;
}

ArrayRef ASORT(const ArrayRef& array, std::optional<std::size_t> start, std::optional<std::size_t> count,
               const SortLess& less) {
    if (!array) {
        const Value arguments[] = {Value(array)};
        raise(argumentError(kBaseSubsystem, kNoArraySubCode, "ASORT", arguments));
    }
    const std::size_t size = array->size();
    const std::size_t first = std::max<std::size_t>(start.value_or(1), 1) - 1;
    if (first >= size) return array;
    const std::size_t n = std::min(count.value_or(size - first), size - first);
    if (n < 2) return array;

    // The range is moved out while it is sorted; when the comparison raises
    // an error it goes back in its old order.
    const auto offset = static_cast<std::ptrdiff_t>(first);
    std::vector<Value> values(std::make_move_iterator(array->begin() + offset),
                              std::make_move_iterator(array->begin() + offset + static_cast<std::ptrdiff_t>(n)));
    Items items(n);
    for (std::size_t i = 0; i < n; ++i) items[i] = &values[i];
    Items buffer(n / 2);
    try {
        if (less)
            mergeSort(items, buffer, 0, n, less);
        else
            mergeSort(items, buffer, 0, n, defaultLess);
    } catch (...) {
        if (array->size() >= first + n) std::move(values.begin(), values.end(), array->begin() + offset);
        throw;
    }
    // A callback that shrank the array has left no place to put the range back.
    if (array->size() < first + n) return array;
    for (std::size_t i = 0; i < n; ++i) (*array)[first + i] = std::move(*items[i]);
    return array;
}

}  // namespace runtime
