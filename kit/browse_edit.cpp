/*
 * Writes the row editor's texts into the caller's rows. A changed field goes into the existing
 * row, which is widened or turned into an array as needed. A new row is shaped like the first row.
 * Every field written becomes a text, whatever kind it held before.
 */
#include "kit/browse_edit.h"

#include <algorithm>

namespace kit {

namespace {

void setElement(runtime::Value& row, std::size_t element, const std::string& text) {
    if (!row.isArray()) {
        // Element 0 of a lone value is the value itself, so the text simply replaces it.
        if (element == 0) {
            row = runtime::Value(text);
            return;
        }
        // A lone value in a browse of array rows becomes an array that keeps it first.
        runtime::ArrayRef fields = runtime::makeArray(1);
        (*fields)[0] = row;
        row = runtime::Value(std::move(fields));
    }
    runtime::Array& fields = *row.array();
    // Growing fills the new elements with nil. For example, a two-field row edited at element 4
    // gets nil at elements 2 and 3.
    if (fields.size() <= element) fields.resize(element + 1);
    fields[element] = runtime::Value(text);
}

}  // namespace

void applyRowEdit(runtime::Array& rows, std::size_t index, const std::vector<ShownColumn>& columns,
                  const std::vector<std::string>& shown, const std::vector<std::string>& edited) {
    if (index >= rows.size()) return;
    for (std::size_t column = 0; column < columns.size() && column < edited.size(); ++column) {
        // The edit is compared with the text that was shown, not with the value. An untouched
        // field whose zero characters showed as blanks therefore matches and is skipped.
        if (column < shown.size() && shown[column] == edited[column]) continue;
        setElement(rows[index], columns[column].element, edited[column]);
    }
}

runtime::Value makeRow(const runtime::Array& rows, const std::vector<ShownColumn>& columns,
                       const std::vector<std::string>& texts) {
    const bool arrayRows = !rows.empty() && rows.front().isArray();
    // A one-column browse of plain values gets a plain text row, empty when no text was given.
    if (!arrayRows && columns.size() == 1 && columns.front().element == 0)
        return runtime::Value(texts.empty() ? std::string() : texts.front());

    // The new array is as wide as the first row or the widest shown element, whichever is more;
    // elements not shown stay nil.
    std::size_t size = arrayRows ? rows.front().array()->size() : 0;
    for (const ShownColumn& column : columns) size = std::max(size, column.element + 1);
    runtime::ArrayRef fields = runtime::makeArray(size);
    for (std::size_t column = 0; column < columns.size() && column < texts.size(); ++column)
        (*fields)[columns[column].element] = runtime::Value(texts[column]);
    return runtime::Value(std::move(fields));
}

}  // namespace kit
