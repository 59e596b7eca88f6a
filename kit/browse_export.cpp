/*
 * Hands a browse's headers and rows to a spreadsheet through late-bound automation.
 * exportBrowseRows creates the application object and runs the export inside a recover block.
 * toExcel fills one Range of a new workbook with the 1-based two-dimensional array from
 * sheetTable. toCalc opens a blank Calc document and passes setDataArray a 0-based array of line
 * arrays built with variantList. Both convert cells with cellVariant, and any failure is raised as
 * a runtime error that exportBrowseRows catches and reports.
 */
#include "kit/browse_export.h"

#include <optional>

#include "kit/late_bound.h"
#include "kit/message_box.h"
#include "runtime/automation.h"
#include "runtime/recovery.h"

namespace kit {

namespace {

Variant cellVariant(const runtime::Value& value) {
    // Numbers, logical values and nil keep their kind in the sheet.
    if (value.isNumber()) return Variant::number(value.number());
    if (value.isLogical()) return Variant::logical(value.logicalValue());
    if (value.isNil()) return Variant();
    // Every other value goes through cellText, so zero characters reach the sheet as blanks and
    // arrays arrive in their short form.
    return Variant::text(cellText(value));
}

void putElement(SAFEARRAY* array, LONG* indices, Variant value) {
    // Raising here rather than returning stops the whole export at the first element that cannot
    // be stored. The error carries the operation name shown in the caller's message.
    const HRESULT result = SafeArrayPutElement(array, indices, value.get());
    if (FAILED(result)) {
        runtime::RuntimeError error;
        error.subsystem = "KIT";
        error.description = "Could not fill the array for the spreadsheet";
        error.osCode = static_cast<int>(result);
        error.operation = "SafeArrayPutElement";
        runtime::raise(error);
    }
}

// Headers and rows as one two-dimensional array: element (row, column).
Variant sheetTable(const std::vector<ShownColumn>& columns, const runtime::Array& rows) {
    // One extra row holds the headers, and both dimensions start at 1. For example, 3 rows of 2
    // columns give a 4 by 2 array.
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows.size() + 1), 1}, {static_cast<ULONG>(columns.size()), 1}};
    Variant table = Variant::array(SafeArrayCreate(VT_VARIANT, 2, bounds));
    for (std::size_t column = 0; column < columns.size(); ++column) {
        LONG indices[2] = {1, static_cast<LONG>(column + 1)};
        putElement(table.get()->parray, indices, Variant::text(columns[column].header));
    }
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < columns.size(); ++column) {
            // Data row 0 goes to array row 2, just under the headers in row 1.
            LONG indices[2] = {static_cast<LONG>(row + 2), static_cast<LONG>(column + 1)};
            putElement(table.get()->parray, indices, cellVariant(cellValue(rows[row], columns[column].element)));
        }
    return table;
}

// An array of VARIANTs, 0-based, each element filled by `fill(index)`.
template <class Fill>
Variant variantList(std::size_t count, Fill fill) {
    // A lower bound of 0, as the list arguments of toCalc index from 0.
    SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
    Variant list = Variant::array(SafeArrayCreate(VT_VARIANT, 1, &bound));
    for (std::size_t index = 0; index < count; ++index) {
        LONG position = static_cast<LONG>(index);
        putElement(list.get()->parray, &position, fill(index));
    }
    return list;
}

void toExcel(const LateBound& excel, const std::vector<ShownColumn>& columns, const runtime::Array& rows) {
    // The rows go to the active sheet of a workbook added for this export.
    const LateBound book = excel.getObject("Workbooks").callObject("Add");
    const LateBound sheet = book.getObject("ActiveSheet");
    const LateBound first = sheet.getObject("Cells", arguments(Variant::integer(1), Variant::integer(1)));
    // This is the bottom-right cell: the row count plus the header row, by the column count. For
    // example, 10 rows of 3 columns span A1 to C11.
    const LateBound last = sheet.getObject(
        "Cells", arguments(Variant::integer(static_cast<long>(rows.size() + 1)),
                           Variant::integer(static_cast<long>(columns.size()))));
    const LateBound range =
        sheet.getObject("Range", arguments(Variant::dispatch(first.pointer()), Variant::dispatch(last.pointer())));
    // The whole table is assigned to the range in one call rather than one call per cell.
    range.put("Value", sheetTable(columns, rows));
    excel.put("Visible", Variant::logical(true));
    // UserControl leaves Excel in the user's hands once the automation object is released.
    excel.put("UserControl", Variant::logical(true));
}

void toCalc(const LateBound& serviceManager, const std::vector<ShownColumn>& columns, const runtime::Array& rows) {
    // The Desktop service opens documents. The factory URL with the _blank frame makes a new empty
    // spreadsheet, and the empty list serves as its property array.
    const LateBound desktop =
        serviceManager.callObject("createInstance", arguments(Variant::text("com.sun.star.frame.Desktop")));
    const LateBound document = desktop.callObject(
        "loadComponentFromURL",
        arguments(Variant::text("private:factory/scalc"), Variant::text("_blank"), Variant::integer(0),
                  variantList(0, [](std::size_t) { return Variant(); })));
    const LateBound sheet = document.callObject("getSheets").callObject("getByIndex", arguments(Variant::integer(0)));
    // Calc counts from 0 and takes left, top, right and bottom. For example, 10 rows of 3 columns
    // give 0, 0, 2, 10, since the headers take row 0.
    const LateBound range = sheet.callObject(
        "getCellRangeByPosition",
        arguments(Variant::integer(0), Variant::integer(0), Variant::integer(static_cast<long>(columns.size()) - 1),
                  Variant::integer(static_cast<long>(rows.size()))));
    // setDataArray takes one array per line: the headers, then each row.
    Variant lines = variantList(rows.size() + 1, [&](std::size_t line) {
        return variantList(columns.size(), [&](std::size_t column) {
            if (line == 0) return Variant::text(columns[column].header);
            return cellVariant(cellValue(rows[line - 1], columns[column].element));
        });
    });
    range.call("setDataArray", arguments(std::move(lines)));
}

}  // namespace

void exportBrowseRows(bool toExcelTarget, const std::vector<ShownColumn>& columns, const runtime::Array& rows) {
    const char* const application = toExcelTarget ? "Excel" : "a Calc-type office suite (OpenOffice or LibreOffice Calc)";
    std::optional<runtime::AutomationObject> object;
    const auto creationError =
        runtime::recover([&] { object.emplace(runtime::CREATEOBJECT(toExcelTarget ? kExcelProgId : kCalcProgId)); });
    if (creationError || !object) {
        MSGALERT(std::string(application) + " is not installed, so the rows cannot be handed to it.");
        return;
    }
    // The wrapped dispatch pointer belongs to object, which lives until this function returns, so
    // the pointer holds for the whole export.
    const LateBound target(object->hObj().pointer);
    const auto exportError = runtime::recover([&] {
        if (toExcelTarget)
            toExcel(target, columns, rows);
        else
            toCalc(target, columns, rows);
    });
    // The message names the failed step, for example SafeArrayPutElement when putElement could not
    // store a cell.
    if (exportError)
        MSGALERT(std::string(application) + " did not take the rows (" + exportError->description + " in " +
                 exportError->operation + ").");
}

}  // namespace kit
