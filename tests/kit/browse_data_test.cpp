// What a browse makes of the caller's rows, without a window: columns, cell
// texts, the header-click order and the row editor's write-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/browse.h"
#include "kit/browse_cells.h"
#include "kit/browse_edit.h"
#include "kit/browse_sort.h"

namespace {

using runtime::Value;

// Builds a fresh array reference and moves the given values into the array it points at, so rows
// and tables can be written inline in the cases below.
runtime::ArrayRef arrayOf(std::vector<Value> values) {
    runtime::ArrayRef array = runtime::makeArray();
    *array = std::move(values);
    return array;
}

// Makes a ProgID into a fixed 40-character field: the text, one zero character, then blanks. For
// "Scripting.Dictionary", 20 characters, that is 20 + 1 zero + 19 blanks.
std::string progIdField(const std::string& progId) {
    std::string field = progId;
    field.push_back('\0');
    field.resize(40, ' ');
    return field;
}

// A text row gives a single column "A", and an array row gives one column per element. An empty
// browse, or one whose first row is an empty array, still gets the single column "A".
TEST(BrowseColumns, FollowTheFirstRow) {
    struct Case {
        const char* name;
        runtime::ArrayRef rows;
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {"texts", arrayOf({"alpha", "beta"}), {"A"}},
        {"arrays", arrayOf({Value(arrayOf({"a", "b", "c"})), Value(arrayOf({"d", "e", "f"}))}), {"A", "B", "C"}},
        {"empty", runtime::makeArray(), {"A"}},
        {"empty first row", arrayOf({Value(runtime::makeArray())}), {"A"}},
    };
    for (const Case& c : cases) {
        kit::Browse browse(c.rows);
        std::vector<std::string> headers;
        for (const kit::BrowseColumn& column : browse.aCols) headers.push_back(column.cHeader);
        EXPECT_EQ(headers, c.headers) << c.name;
        EXPECT_EQ(browse.nMarqueeStyle, 5) << c.name;
        // The current row counts from 1: a browse with rows starts on row 1, and an empty one
        // reports 0.
        EXPECT_EQ(browse.currentRow(), c.rows->empty() ? 0u : 1u) << c.name;
    }
    // Default headers are letters counted from 0, as in a spreadsheet: 25 gives "Z" and 26 gives
    // "AA".
    EXPECT_EQ(kit::defaultColumnHeader(25), "Z");
    EXPECT_EQ(kit::defaultColumnHeader(26), "AA");
}

TEST(BrowseCells, ShowTextUnformattedNilBlankAndZeroAsBlank) {
    struct Case {
        Value value;
        std::string shown;
    };
    // The last case expects 40 characters with no zero in them: the 20 of the ProgID and then 20
    // blanks, so the field's zero character is shown as one blank.
    const Case cases[] = {
        {Value("  text as is  "), "  text as is  "},
        {Value(), ""},
        {Value(42), "42"},
        {Value(progIdField("Scripting.Dictionary")), "Scripting.Dictionary" + std::string(20, ' ')},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::cellText(c.value), c.shown) << runtime::describe(c.value);
}

// Value() gives the stored element of the current row, not its shown text. A text row's column
// value is the row itself, and an empty browse gives nil.
TEST(BrowseColumnValue, IsTheCurrentRowsElementAsStored) {
    const std::string field = progIdField("Word.Application");
    kit::Browse browse(arrayOf({Value(arrayOf({"first", "1.dll"})), Value(arrayOf({Value(field), Value()}))}));
    EXPECT_EQ(browse.aCols[0].Value(), Value("first"));
    browse.setCurrentRow(2);
    EXPECT_EQ(browse.aCols[0].Value(), Value(field));  // the zero character stays
    EXPECT_TRUE(browse.aCols[1].Value().isNil());

    kit::Browse texts(arrayOf({"only"}));
    EXPECT_EQ(texts.aCols[0].Value(), Value("only"));
    kit::Browse empty(runtime::makeArray());
    EXPECT_TRUE(empty.aCols[0].Value().isNil());
}

// Sorts by element 0 and follows the row at index 2. Keys b, a, B, a, b with tags 1 to 5 sort
// ascending by byte to B(3) a(2) a(4) b(1) b(5). The return value is the followed row's new index,
// 0 here, and it is the same array object, moved rather than copied.
TEST(HeaderSort, IsStableByOneColumnAndReversesOnRequest) {
    auto row = [](const char* key, const char* tag) { return Value(arrayOf({key, tag})); };
    runtime::Array rows = {row("b", "1"), row("a", "2"), row("B", "3"), row("a", "4"), row("b", "5")};
    const runtime::ArrayRef third = rows[2].array();

    const std::size_t followed = kit::sortRowsByElement(rows, 0, false, 2);
    std::string order;
    for (const Value& r : rows) order += (*r.array())[1].text();
    EXPECT_EQ(order, "32415");  // "B" before "a": bytes, no case folding
    EXPECT_EQ(rows[followed].array(), third);

    // Descending from "32415": the b rows 1 and 5 come first, still in that order, then a rows 2
    // and 4, then B 3, giving "15243".
    kit::sortRowsByElement(rows, 0, true, 0);
    order.clear();
    for (const Value& r : rows) order += (*r.array())[1].text();
    EXPECT_EQ(order, "15243");  // equal rows keep their order in reverse too
}

// As many rows as a class list, most of them sharing a server file: rows that
// tie keep the order they had, in both directions.
TEST(HeaderSort, KeepsTiedRowsInTheirOrderInALongList) {
    // Sixty rows with tags 0 to 59. Each server text recurs every five rows, so each value, the
    // empty one included, ties across many rows whose tags rise. A stable sort must keep those
    // tags rising within each tie.
    const char* servers[] = {"ole32.dll", "", "msxml3.dll", "", "scrrun.dll"};
    runtime::Array rows;
    for (int tag = 0; tag < 60; ++tag)
        rows.push_back(Value(arrayOf({Value(tag), Value(servers[tag % std::size(servers)])})));
    // The descending pass sorts the rows the ascending pass left, so ties must still be in tag
    // order after both.
    for (const bool descending : {false, true}) {
        kit::sortRowsByElement(rows, 1, descending, 0);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const runtime::Array& before = *rows[i - 1].array();
            const runtime::Array& after = *rows[i].array();
            if (before[1] == after[1]) {
                EXPECT_LT(before[0].number(), after[0].number()) << "descending " << descending << " at " << i;
            }
        }
    }
}

// The chain the comparison must keep: logicals (false before true), then numbers, then texts by
// byte, then nil. A text sorts after its own prefix, so "Al" comes before "Al\0x", and "Al\0x"
// comes before "Alpha" because a zero byte is lower than 'p'. The single byte above 127 sorts
// after every ASCII letter.
TEST(HeaderSort, OrdersKindsAndPrefixes) {
    const Value ordered[] = {Value::logical(false), Value::logical(true), Value(-1), Value(2), Value(""),
                             Value("Al"),           Value(std::string("Al\0x", 4)), Value("Alpha"), Value("alpha"),
                             Value(std::string("\xE9")), Value()};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_TRUE(kit::cellLess(ordered[i], ordered[i + 1])) << i;
        EXPECT_FALSE(kit::cellLess(ordered[i + 1], ordered[i])) << i;
    }
}

// The first field is handed back with its shown text unchanged, so only the second element is
// written. The zero character and blanks of the stored ProgID stay as they were.
TEST(RowEdit, WritesOnlyChangedFieldsIntoTheCallersRow) {
    const std::string field = progIdField("Excel.Sheet");
    const runtime::ArrayRef fields = arrayOf({Value(field), Value("old.dll")});
    runtime::Array rows = {Value(fields)};
    const std::vector<kit::ShownColumn> columns = {{"ProgID", 0, 0}, {"Server filename", 1, 0}};
    const std::vector<std::string> shown = {kit::cellText(Value(field)), "old.dll"};

    kit::applyRowEdit(rows, 0, columns, shown, {shown[0], "new.dll"});
    EXPECT_EQ(rows[0].array(), fields);  // the same row, changed in place
    EXPECT_EQ((*fields)[0], Value(field));
    EXPECT_EQ((*fields)[1], Value("new.dll"));

    runtime::Array texts = {Value("one")};
    // A row that is a plain text is replaced by the edited text itself.
    kit::applyRowEdit(texts, 0, {{"A", 0, 0}}, {"one"}, {"uno"});
    EXPECT_EQ(texts[0], Value("uno"));
}

// The existing rows are 3-element arrays, so the new row gets 3 elements. The two shown columns
// fill elements 0 and 1, and element 2 is left nil.
TEST(RowEdit, NewRowTakesTheShapeOfTheRows) {
    const std::vector<kit::ShownColumn> two = {{"A", 0, 0}, {"B", 1, 0}};
    const runtime::Array arrays = {Value(arrayOf({"x", "y", "z"}))};
    const Value made = kit::makeRow(arrays, two, {"p", "q"});
    ASSERT_TRUE(made.isArray());
    EXPECT_EQ(made.array()->size(), 3u);
    EXPECT_EQ((*made.array())[1], Value("q"));
    EXPECT_TRUE((*made.array())[2].isNil());

    // With no rows to copy a shape from, a single-column new row is a plain text value.
    EXPECT_EQ(kit::makeRow(runtime::Array{}, {{"A", 0, 0}}, {"first"}), Value("first"));
}

}  // namespace
