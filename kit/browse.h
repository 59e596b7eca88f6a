// The browse window: a modal window over the caller's own array of rows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace kit {

class Browse;

// One column of a browse: element `element` (0-based) of each row.
class BrowseColumn {
public:
    BrowseColumn(Browse& browse, std::size_t element, std::string header)
        : cHeader(std::move(header)), browse_(&browse), element_(element) {}

    std::string cHeader;

    // This column's element of the browse's current row; nil when there is no
    // current row. For rows that are texts, the text itself.
    runtime::Value Value() const;

    // Which element of a row this column shows (0-based).
    std::size_t element() const { return element_; }

private:
    Browse* browse_;
    std::size_t element_;
};

// What callbacks receive: the browse inside the window.
class Browse {
public:
    static constexpr int kWholeRowMarquee = 5;

    explicit Browse(runtime::ArrayRef rows);
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    std::vector<BrowseColumn> aCols;
    int nMarqueeStyle = kWholeRowMarquee;

    const runtime::ArrayRef& rows() const { return rows_; }
    // The current row, 1-based; 0 when there are no rows.
    std::size_t currentRow() const { return currentRow_; }
    void setCurrentRow(std::size_t row) { currentRow_ = row; }

private:
    runtime::ArrayRef rows_;
    std::size_t currentRow_ = 0;
};

using SetupHook = std::function<void(Browse& browse)>;
using SelectAction = std::function<void(Browse& browse, int selectedColumn)>;
using CloseConfirmation = std::function<bool(Browse& browse)>;

// The arguments of XBROWSE. Options this program never passes (search bar,
// column list, fast edit, record-number column, modeless, auto-fit) are not offered.
struct XBrowseArguments {
    runtime::ArrayRef rows;            // shown and changed in place, never copied
    std::string title;                 // shown up to its first zero character
    SetupHook setup;                   // called once before the window shows
    SelectAction select;               // Enter, double-click, Select button
    bool exportToExcel = true;         // Excel button: true Excel, false a Calc-type suite
    CloseConfirmation confirmClose;    // asked on every close request; absent: close at once
};

// Shows the rows in a modal browse window and returns when it has closed.
void XBROWSE(const XBrowseArguments& arguments);

}  // namespace kit
