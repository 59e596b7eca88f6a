// Start-up of oleclasses.exe against its floor, on whatever registry the
// prefix holds:
//   - the program, from CreateProcess until it waits for input with its list
//     window "Available OLE classes" shown (WaitForInputIdle);
//   - the floor, a bare program that makes the same registry calls and
//     nothing else, from CreateProcess until it has ended.
// Each is started once to warm up, then timed in one run; the ratio of the
// two is printed (goal: at most 1.25), and so is the difference, the cost of
// the window, which must not grow with the number of rows. Then, inside this
// process, the steps of the start-up one by one: the bare walk, readClassRows,
// sortClassRows and XBROWSE until its window is idle. With many classes the
// floor's own spread from run to run (a few per cent) is larger than the
// window's cost, so the XBROWSE figure is the one that shows the window alone.
//
//   browser_startup_bench [label]
//
// bench/browser/startup-bench.sh runs it on a fresh prefix and again after
// importing 20,000 generated classes, which is where the goal holds;
// scripts/bench.sh runs it on a fresh prefix only.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/browser/bare_class_walk.h"
#include "browser/class_rows.h"
#include "kit/browse.h"
#include "kit/modal_loop.h"
#include "runtime/owner.h"
#include "tests/e2e/window_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kListTitle = "Available OLE classes";
constexpr DWORD kIdleTimeout = 300'000;
constexpr DWORD kExitTimeout = 300'000;

void closeHandle(HANDLE handle) { CloseHandle(handle); }
using Handle = runtime::UniqueHandle<HANDLE, &closeHandle>;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The folder of this executable, with its trailing backslash.
std::string ownFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The program is built two folders up from the benchmarks, in browser\.
std::string programPath() { return ownFolder() + "..\\..\\browser\\oleclasses.exe"; }
std::string floorPath() { return ownFolder() + "browser_startup_floor_helper.exe"; }

struct Started {
    Handle process;
    DWORD id = 0;
    Clock::time_point at;
};

std::optional<Started> start(const std::string& exe) {
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    Started started;
    started.at = Clock::now();
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::printf("cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
        return std::nullopt;
    }
    CloseHandle(info.hThread);
    started.process.reset(info.hProcess);
    started.id = info.dwProcessId;
    return started;
}

std::optional<DWORD> waitForExit(const Started& started, DWORD timeout) {
    if (WaitForSingleObject(started.process.get(), timeout) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(started.process.get(), &code);
    return code;
}

void stop(const Started& started) {
    if (WaitForSingleObject(started.process.get(), 0) == WAIT_OBJECT_0) return;
    TerminateProcess(started.process.get(), 255);
    WaitForSingleObject(started.process.get(), 5000);
}

struct Timing {
    double milliseconds = 0;
    long rows = -1;  // rows of the program's list window
    bool ok = false;
};

// The floor, from CreateProcess to its end.
Timing timeFloor() {
    Timing timing;
    const std::optional<Started> floor = start(floorPath());
    if (!floor) return timing;
    const std::optional<DWORD> code = waitForExit(*floor, kExitTimeout);
    timing.milliseconds = milliseconds(Clock::now() - floor->at);
    if (!code) {
        std::printf("the floor did not end\n");
        stop(*floor);
    } else if (*code != 0) {
        std::printf("the floor ended with exit code %lu\n", *code);
    } else {
        timing.ok = true;
    }
    return timing;
}

// The list window of the process, as it stands now.
HWND listWindowOf(DWORD processId) {
    for (const e2e::TopWindow& window : e2e::visibleWindows(processId))
        if (window.title == kListTitle) return window.handle;
    return nullptr;
}

// Asks the program to close its list window and answers "want to end ?"
// with Yes; true when it then ends with exit code 0.
bool endProgram(const Started& program, HWND listWindow) {
    PostMessageA(listWindow, WM_CLOSE, 0, 0);
    const HWND box = e2e::waitForMessageBox(program.id, 30s);
    if (!box) {
        std::printf("no \"want to end ?\" after the close request\n");
        return false;
    }
    if (const std::string text = e2e::messageBoxText(box); text != "want to end ?")
        std::printf("unexpected message box \"%s\"\n", text.c_str());
    e2e::pressDialogButton(box, IDYES);
    const std::optional<DWORD> code = waitForExit(program, 30'000);
    if (!code) {
        std::printf("the program did not end after Yes\n");
        return false;
    }
    if (*code != 0) {
        std::printf("the program ended with exit code %lu\n", *code);
        return false;
    }
    return true;
}

// The program, from CreateProcess until it waits for input; then checked
// (its list window is there) and ended as a user would.
Timing timeProgram() {
    Timing timing;
    const std::optional<Started> program = start(programPath());
    if (!program) return timing;
    const DWORD idle = WaitForInputIdle(program->process.get(), kIdleTimeout);
    timing.milliseconds = milliseconds(Clock::now() - program->at);
    const HWND listWindow = listWindowOf(program->id);
    if (idle != 0) {
        std::printf("the program did not come to wait for input (WaitForInputIdle gave %lu)\n", idle);
    } else if (!listWindow) {
        std::printf("the program waited for input before its list window was shown\n");
    } else {
        const HWND list = e2e::findDescendant(listWindow, WC_LISTVIEWA);
        timing.rows = list ? static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1;
        timing.ok = true;
    }
    if (!listWindow || !endProgram(*program, listWindow)) {
        timing.ok = false;
        stop(*program);
    }
    return timing;
}

void nameColumns(kit::Browse& browse) {
    browse.aCols.at(0).cHeader = "ProgID";
    if (browse.aCols.size() < 2) return;
    browse.aCols[1].cHeader = "Server filename";
    browse.nMarqueeStyle = kit::Browse::kWholeRowMarquee;
}

// The steps of the start-up, timed one by one in this process.
void timeSteps() {
    Clock::time_point begin = Clock::now();
    bench::bareClassWalk();
    const double walk = milliseconds(Clock::now() - begin);

    begin = Clock::now();
    const runtime::ArrayRef rows = browser::readClassRows();
    const double read = milliseconds(Clock::now() - begin);

    begin = Clock::now();
    browser::sortClassRows(rows);
    const double sort = milliseconds(Clock::now() - begin);

    Clock::time_point idle{};
    kit::setIdleObserver([&](HWND window) {
        idle = Clock::now();
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    begin = Clock::now();
    kit::XBROWSE({.rows = rows, .title = kListTitle, .setup = nameColumns, .select = [](kit::Browse&, int) {}});
    kit::setIdleObserver({});
    const double browse = milliseconds(idle - begin);

    std::printf("  steps in one process: bare walk %.1f ms; readClassRows %.1f ms; sortClassRows %.1f ms;"
                " XBROWSE to idle %.1f ms (%zu rows)\n",
                walk, read, sort, browse, rows->size());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string label = argc > 1 ? argv[1] : "this prefix";
    const bench::WalkCount count = bench::bareClassWalk();
    std::printf("start-up to the list window, %s: %zu class ids, %zu listed\n", label.c_str(), count.classIds,
                count.rows);

    // The first start of each pays for loading files that later starts find in memory.
    if (!timeFloor().ok || !timeProgram().ok) return 1;
    const Timing floor = timeFloor();
    const Timing program = timeProgram();
    if (!floor.ok || !program.ok) return 1;

    std::printf("  oleclasses.exe, CreateProcess to input idle: %8.1f ms (list window with %ld rows)\n",
                program.milliseconds, program.rows);
    std::printf("  floor, CreateProcess to exit:                %8.1f ms (the same registry calls, nothing else)\n",
                floor.milliseconds);
    std::printf("  ratio program / floor: %.3f (goal with 20,000 classes: at most 1.25)\n",
                program.milliseconds / floor.milliseconds);
    std::printf("  program - floor: %.1f ms\n", program.milliseconds - floor.milliseconds);
    bool ok = true;
    if (program.rows != static_cast<long>(count.rows)) {
        std::printf("  the list window shows %ld rows, the registry has %zu classes to list\n", program.rows,
                    count.rows);
        ok = false;
    }
    timeSteps();
    return ok ? 0 : 1;
}
