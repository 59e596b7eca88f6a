// The program's entry function: the class list and what the user does with it.
#include "browser/class_list.h"

#include "browser/class_browser.h"
#include "browser/class_rows.h"
#include "kit/browse.h"
#include "kit/message_box.h"

namespace browser {

void nameClassListColumns(kit::Browse& browse) {
    browse.aCols.at(0).cHeader = "ProgID";
    // An empty class list has a single column: nothing more to name.
    if (browse.aCols.size() < 2) return;
    browse.aCols[1].cHeader = "Server filename";
    browse.nMarqueeStyle = kit::Browse::kWholeRowMarquee;
}

namespace {

std::string textOf(const runtime::Value& value) { return value.isText() ? value.text() : std::string(); }

void inspectCurrentRow(kit::Browse& browse, int /*selectedColumn*/) {
    // With no rows there is no current row, and nothing to inspect.
    if (browse.currentRow() == 0 || browse.aCols.size() < 2) return;
    OLEINSPECT(textOf(browse.aCols[0].Value()), textOf(browse.aCols[1].Value()));
}

bool confirmEnd(kit::Browse& /*browse*/) { return kit::MSGYESNO("want to end ?"); }

}  // namespace

void MAIN() {
    const runtime::ArrayRef rows = readClassRows();
    sortClassRows(rows);
    kit::XBROWSE({.rows = rows,
                  .title = "Available OLE classes",
                  .setup = nameClassListColumns,
                  .select = inspectCurrentRow,
                  .exportToExcel = true,
                  .confirmClose = confirmEnd});
}

}  // namespace browser
