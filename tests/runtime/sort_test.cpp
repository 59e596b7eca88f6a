/*
 * Tests ASORT, which sorts a shared runtime array in place and returns the same array. Without a
 * callback, numbers come first, then texts compared as unsigned bytes with a prefix before any
 * longer text, then empty values. With a callback, the order is stable: equal keys keep their
 * input order, checked on fixed rows and on random data against std::stable_sort. The remaining
 * tests pin the half split and merge rule through the order of comparisons, a one-based start with
 * an optional count, and an unchanged array when the callback raises partway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/recovery.h"
#include "runtime/sort.h"

using runtime::ArrayRef;
using runtime::ASORT;
using runtime::Value;
using namespace std::string_literals;

namespace {

// The array is shared, so ASORT's changes are seen through this same reference.
ArrayRef arrayOf(const std::vector<Value>& values) { return std::make_shared<runtime::Array>(values); }

// A copy of the elements, taken after sorting for comparison.
std::vector<Value> contents(const ArrayRef& array) { return *array; }

// A row as the class list holds it: { key, tag }.
Value row(const std::string& key, int tag) { return Value(arrayOf({Value(key), Value(tag)})); }

const std::string& keyOf(const Value& row) { return (*row.array())[0].text(); }
int tagOf(const Value& row) { return static_cast<int>((*row.array())[1].number()); }

// Compares only the keys with the default order, so rows with equal keys are neither less, and
// their tags show whether input order survived.
bool keyLess(const Value& a, const Value& b) {
    return runtime::defaultLess(Value(keyOf(a)), Value(keyOf(b)));
}

}  // namespace

TEST(DefaultOrder, BytesAsUnsignedPrefixFirstNoValueLast) {
    struct Case {
        std::vector<Value> input;
        std::vector<Value> expected;
    };
    // Byte values decide: "A" (65) before "a" (97), "~" (126) before any byte from 0x80 up, and a
    // zero byte below every other. The empty text comes first among texts, and empty values always
    // come last.
    const Case cases[] = {
        {{"beta", "alpha", "Alpha", "Al"}, {"Al", "Alpha", "alpha", "beta"}},
        {{"b", "", "a", ""}, {"", "", "a", "b"}},
        {{Value(), "b", Value(), "a"}, {"a", "b", Value(), Value()}},
        {{Value(), "", "x"}, {"", "x", Value()}},
        {{"\xE9t\xE9", "zebra", "\x80", "Z", "~"}, {"Z", "zebra", "~", "\x80", "\xE9t\xE9"}},
        {{"a\xFF", "a\x01", "a"}, {"a", "a\x01", "a\xFF"}},
        {{"ab\0c"s, "ab"s, "ab\0"s}, {"ab"s, "ab\0"s, "ab\0c"s}},  // the zero character sorts first
        {{Value(), 3, "a", -1.5}, {-1.5, 3, "a", Value()}},
    };
    for (const Case& c : cases) {
        const ArrayRef list = arrayOf(c.input);
        EXPECT_EQ(ASORT(list), list) << "the same array comes back";
        EXPECT_EQ(contents(list), c.expected);
    }
}

TEST(DefaultOrder, ClassListOrderWithACallbackOnTheProgIdField) {
    // Fields as the class list holds them: ProgID, its zero, blanks to 40.
    auto field = [](const std::string& progId) { return (progId + '\0') + std::string(39 - progId.size(), ' '); };
    const ArrayRef list = arrayOf({row(field("Zeta.X"), 1), row(field("alpha.Y"), 2), row(field("Alpha.Z"), 3),
                                   row(field("Alpha"), 4)});
    ASORT(list, std::nullopt, std::nullopt, keyLess);
    std::vector<int> tags;
    for (const Value& r : *list) tags.push_back(tagOf(r));
    // The whole field is compared, zero and blanks included. "Alpha" then zero sorts before
    // "Alpha.Z" because zero is below ".", and "Zeta.X" precedes "alpha.Y" since "Z" is 90 and "a"
    // is 97.
    EXPECT_EQ(tags, (std::vector<int>{4, 3, 1, 2}));  // Alpha, Alpha.Z, Zeta.X, alpha.Y
}

TEST(MergeSort, EqualKeysKeepTheirOrder) {
    const ArrayRef list = arrayOf({row("b", 1), row("a", 2), row("b", 3), row("a", 4), row("b", 5), row("a", 6),
                                   row("a", 7)});
    ASORT(list, std::nullopt, std::nullopt, keyLess);
    std::vector<int> tags;
    for (const Value& r : *list) tags.push_back(tagOf(r));
    // The "a" rows keep tags 2, 4, 6, 7 and the "b" rows 1, 3, 5, each in input order.
    EXPECT_EQ(tags, (std::vector<int>{2, 4, 6, 7, 1, 3, 5}));
}

TEST(MergeSort, MatchesAStableSortOnRandomData) {
    // A fixed seed makes every run see the same data.
    std::mt19937 random(20261214);
    for (int round = 0; round < 40; ++round) {
        // Sizes from 0 to 299, so empty and one-element arrays occur too.
        const std::size_t size = random() % 300;
        std::vector<Value> rows;
        for (std::size_t i = 0; i < size; ++i) {
            // Keys of 0 to 3 characters from six bytes, zero among them, so equal keys are
            // frequent.
            std::string key(random() % 4, '\0');
            for (char& c : key) c = static_cast<char>("aAz\0\xC0 "[random() % 6]);
            rows.push_back(row(key, static_cast<int>(i)));
        }
        std::vector<Value> expected = rows;
        std::stable_sort(expected.begin(), expected.end(), keyLess);
        const ArrayRef list = arrayOf(rows);
        ASORT(list, std::nullopt, std::nullopt, keyLess);
        ASSERT_EQ(contents(list), expected) << "round " << round << ", " << size << " rows";
    }
}

// Trace of [c, b, a]: the split at 3/2 = 1 gives [c] and [b, a]. Sorting [b, a] asks (a, b), true,
// giving [a, b]. Merging [c] with [a, b] asks (a, c) and then (b, c), both true, so a and b are
// taken before c. The second part is taken only on a true answer, which keeps equal keys in order.
TEST(MergeSort, SplitsAtHalfAndTakesTheSecondPartOnlyWhenLess) {
    // The comparisons tell the split and the merge rule: for three elements
    // the first part is the first one alone, and the merge asks (second, first).
    std::vector<std::pair<std::string, std::string>> calls;
    const ArrayRef list = arrayOf({"c", "b", "a"});
    ASORT(list, std::nullopt, std::nullopt, [&](const Value& a, const Value& b) {
        calls.emplace_back(a.text(), b.text());
        return a.text() < b.text();
    });
    const std::vector<std::pair<std::string, std::string>> expected = {{"a", "b"}, {"a", "c"}, {"b", "c"}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(contents(list), (std::vector<Value>{"a", "b", "c"}));
}

TEST(MergeSort, SortsOnlyTheGivenRange) {
    struct Case {
        std::optional<std::size_t> start, count;
        std::vector<Value> expected;
    };
    // The start is one-based. For start 2 and count 3, positions 2 to 4 (e, d, c) become c, d, e.
    // A start on the last element, past the end, or a count of 0 moves nothing.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {"a", "b", "c", "d", "e", "f"}},
        {2, std::nullopt, {"f", "a", "b", "c", "d", "e"}},
        {2, 3, {"f", "c", "d", "e", "b", "a"}},
        {1, 2, {"e", "f", "d", "c", "b", "a"}},
        {6, std::nullopt, {"f", "e", "d", "c", "b", "a"}},
        {7, std::nullopt, {"f", "e", "d", "c", "b", "a"}},   // past the end: nothing moves
        {5, 100, {"f", "e", "d", "c", "a", "b"}},            // a count past the end stops there
        {3, 0, {"f", "e", "d", "c", "b", "a"}},
    };
    for (const Case& c : cases) {
        const ArrayRef list = arrayOf({"f", "e", "d", "c", "b", "a"});
        // No callback given, so the default order applies.
        ASORT(list, c.start, c.count);
        EXPECT_EQ(contents(list), c.expected) << c.start.value_or(0) << "/" << c.count.value_or(0);
    }
}

// With four elements, the first two calls merge [c] with [b] and [a] with [d], and a true answer
// would have reordered them. The third call raises, and the array still reads as it was, so those
// merges never reached it.
TEST(MergeSort, AnErrorInTheCallbackLeavesTheArrayAsItWas) {
    const ArrayRef list = arrayOf({"c", "b", "a", "d"});
    int calls = 0;
    const auto error = runtime::recover([&] {
        ASORT(list, std::nullopt, std::nullopt, [&](const Value&, const Value&) -> bool {
            if (++calls == 3) runtime::raise(runtime::argumentError("TEST", 1, "less", {}));
            return true;
        });
    });
    EXPECT_TRUE(error);
    EXPECT_EQ(contents(list), (std::vector<Value>{"c", "b", "a", "d"}));
}
