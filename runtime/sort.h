// The runtime's array sort: a stable top-down merge sort in place.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "runtime/value.h"

namespace runtime {

// true when `a` must come before `b`.
using SortLess = std::function<bool(const Value& a, const Value& b)>;

// The default order: texts by their bytes as unsigned values, a text before
// each longer text that begins with it; entries that hold no value after all
// texts. Numbers (by value) and logical values (false first) come before
// texts; arrays and dispatch handles between texts and no value, unordered.
bool defaultLess(const Value& a, const Value& b);

// Sorts `count` elements of `array` from the 1-based `start` (absent: 1;
// count absent: to the end) in place, stably, and hands back the same array.
// A run of n is split into its first n/2 elements and the rest; the merge
// takes the next element of the second part first only when
// less(next of second, next of first) is true. Without `less`, defaultLess.
// A start past the end sorts nothing; a count past the end stops there. When
// `less` raises an error the range is left as it was.
ArrayRef ASORT(const ArrayRef& array, std::optional<std::size_t> start = std::nullopt,
               std::optional<std::size_t> count = std::nullopt, const SortLess& less = {});

}  // namespace runtime
