// How long a browse window takes from XBROWSE to shown and idle, for a few
// rows and for very many, and how long a header click takes to sort them.
//
//   kit_browse_bench          prints the timings
//   kit_browse_bench --show   shows a two-column browse for five seconds
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/browse.h"
#include "kit/modal_loop.h"
#include "runtime/text.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// resize cuts a longer text or fills a shorter one with blanks, so each field is exactly width
// characters long.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Rows shaped like the class list: a ProgID field and a server field.
runtime::ArrayRef classRows(std::size_t count) {
    runtime::ArrayRef rows = runtime::makeArray();
    rows->reserve(count);
    unsigned seed = 12345;
    for (std::size_t index = 0; index < count; ++index) {
        // A fixed start value and a fixed multiply-add step give the same rows on every run, so
        // the runs can be compared.
        seed = seed * 1103515245u + 12345u;
        // The number part has at most 100,000 values and the suffix has 7, so a million rows must
        // hold repeated ProgIDs.
        std::string progId = "Class" + std::to_string(seed % 100000) + ".Object" + std::to_string(index % 7);
        // The zero stays inside the field, ahead of the blank padding that padded adds.
        progId.push_back('\0');
        runtime::ArrayRef row = runtime::makeArray(2);
        (*row)[0] = padded(progId, 40);
        (*row)[1] = padded("C:\\windows\\system32\\server" + std::to_string(index % 13) + ".dll", 85);
        rows->push_back(runtime::Value(row));
    }
    return rows;
}

void nameColumns(kit::Browse& browse) {
    browse.aCols[0].cHeader = "ProgID";
    if (browse.aCols.size() > 1) browse.aCols[1].cHeader = "Server filename";
    browse.nMarqueeStyle = kit::Browse::kWholeRowMarquee;
}

// Times XBROWSE from its call to the first idle of its window, so building the rows is outside the
// clock. The observer posts WM_CLOSE so that XBROWSE returns, and it is cleared afterwards so that
// later windows are not closed by it.
double timeToIdle(std::size_t rowCount) {
    const runtime::ArrayRef rows = classRows(rowCount);
    Clock::time_point idle{};
    kit::setIdleObserver([&](HWND window) {
        idle = Clock::now();
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    const Clock::time_point start = Clock::now();
    kit::XBROWSE({.rows = rows, .title = "Bench", .setup = nameColumns});
    kit::setIdleObserver({});
    return milliseconds(idle - start);
}

// A click on a header, delivered the way the mouse would.
void clickHeader(HWND header, int column) {
    RECT item{};
    // Aims at the middle of the column's header item, in header client coordinates, and sends the
    // press and the release straight to the header.
    SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item));
    const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(header, WM_LBUTTONUP, 0, point);
}

struct SortTimes {
    double first = 0;
    double reverse = 0;
};

SortTimes timeHeaderSort(std::size_t rowCount) {
    const runtime::ArrayRef rows = classRows(rowCount);
    SortTimes times;
    kit::setIdleObserver([&](HWND window) {
        // The observer clears itself first, so it runs once, on the first idle only.
        kit::setIdleObserver({});
        const HWND list = FindWindowExA(window, nullptr, WC_LISTVIEWA, nullptr);
        const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        Clock::time_point start = Clock::now();
        // The first click on column 0 and the second click on the same column are timed apart;
        // main reports the second one as the reverse order.
        clickHeader(header, 0);
        times.first = milliseconds(Clock::now() - start);
        start = Clock::now();
        clickHeader(header, 0);
        times.reverse = milliseconds(Clock::now() - start);
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    kit::XBROWSE({.rows = rows, .title = "Bench", .setup = nameColumns});
    kit::setIdleObserver({});
    return times;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Sorts a copy and takes the middle element. For five runs that is index 2; for an even count
    // it is the upper of the two middle values.
    return values[values.size() / 2];
}

void CALLBACK closeTimedWindow(HWND window, UINT, UINT_PTR, DWORD) { PostMessageA(window, WM_CLOSE, 0, 0); }

void show() {
    const runtime::ArrayRef rows = classRows(40);
    kit::setIdleObserver([](HWND window) {
        kit::setIdleObserver({});
        // Timer id 1 fires after 5000 ms, and its callback posts WM_CLOSE, which ends XBROWSE.
        SetTimer(window, 1, 5000, &closeTimedWindow);
    });
    kit::XBROWSE({.rows = rows, .title = "Available OLE classes", .setup = nameColumns, .select = [](kit::Browse&, int) {}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--show") == 0) {
        show();
        return 0;
    }
    constexpr int kRuns = 5;
    timeToIdle(10);  // the first window also pays for loading the controls
    // 30 rows already need a scroll bar (25 show); from there on the cost must stay flat.
    double fewRows = 0;
    double manyRows = 0;
    for (const std::size_t rowCount : {std::size_t{10}, std::size_t{30}, std::size_t{100000}, std::size_t{1000000}}) {
        std::vector<double> runs;
        for (int run = 0; run < kRuns; ++run) runs.push_back(timeToIdle(rowCount));
        std::printf("open to idle, %7zu rows x 2 columns: median %7.1f ms (min %.1f, max %.1f, %d runs)\n", rowCount,
                    median(runs), *std::min_element(runs.begin(), runs.end()),
                    *std::max_element(runs.begin(), runs.end()), kRuns);
        // Only the 10-row and million-row medians feed the ratio; the 30-row and 100,000-row
        // medians are only printed.
        if (rowCount == 10) fewRows = median(runs);
        if (rowCount == 1000000) manyRows = median(runs);
    }
    constexpr double kGoal = 2.0;
    // For example, 12 ms at ten rows and 20 ms at a million rows give 1.67, which meets the goal
    // of 2.0.
    const double ratio = manyRows / fewRows;
    std::printf("open to idle, 1000000 rows / 10 rows: %.2f (goal: at most %.1f) %s\n", ratio, kGoal,
                ratio <= kGoal ? "met" : "NOT met");
    std::vector<double> first;
    std::vector<double> reverse;
    for (int run = 0; run < kRuns; ++run) {
        // Each run builds its own rows with classRows and opens a fresh window, so every run
        // starts from the same rows.
        const SortTimes times = timeHeaderSort(100000);
        first.push_back(times.first);
        reverse.push_back(times.reverse);
    }
    std::printf("header click sort, 100000 rows: median %.1f ms; second click (reverse): median %.1f ms\n",
                median(first), median(reverse));
    return 0;
}
