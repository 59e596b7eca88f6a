// The inspection step: create the chosen class's object and show what its
// type information says.
#include <optional>

#include "browser/class_browser.h"
#include "kit/browse.h"
#include "kit/message_box.h"
#include "reader/reader.h"
#include "runtime/automation.h"
#include "runtime/recovery.h"
#include "runtime/sort.h"
#include "runtime/text.h"

namespace browser {

void OLEINSPECT(const std::string& progIdField, const std::string& /*serverField: not used*/) {
    // Creation reads the field up to the zero character that ends the
    // ProgID, so the blanks that fill the field never become part of the name.
    std::optional<runtime::AutomationObject> object;
    const auto creationError = runtime::recover([&] { object.emplace(runtime::CREATEOBJECT(progIdField)); });
    if (creationError || !object) {
        kit::MSGALERT("can't create the object");
        return;
    }

    // The object lives until the step returns, after the last window has
    // closed; the reader only borrows its handle, afresh for each call.
    const runtime::Value handle[] = {object->hObj()};
    const runtime::Value count = reader::GETTYPEINFOCOUNT(handle);
    if (count.number() != 1) return;

    const runtime::Value variables = reader::GETTYPEVARS(handle);
    if (runtime::LEN(variables) > 0) {
        runtime::ASORT(variables.array());
        kit::XBROWSE({.rows = variables.array(), .title = "Variables", .exportToExcel = true});
    }

    // Read only once the Variables window has closed.
    const runtime::Value functions = reader::GETTYPEFUNCS(handle);
    if (runtime::LEN(functions) > 0) {
        kit::XBROWSE({.rows = functions.array(),
                      .title = "Functions for " + runtime::ALLTRIM(progIdField),
                      .exportToExcel = true});
    }
}

}  // namespace browser
