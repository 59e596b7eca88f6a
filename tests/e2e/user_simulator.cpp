/*
 * Runs a simulated user on a background thread that polls the process's visible top-level windows
 * every 30 ms and deals with each new handle once. A dialog of class "#32770" is recorded with its
 * message text and answered with OK, or with No when it has no OK button. Any other window is
 * recorded with the first-column cells of its list view and closed with WM_CLOSE. `stop` joins the
 * thread before it returns `seen_`, so the caller never reads the list while the thread is still
 * writing it.
 */
#include "tests/e2e/user_simulator.h"

#include "tests/e2e/window_driver.h"

namespace e2e {

// The watching thread starts here. `thread_` is declared last, so every other member is
// initialised before `watch` first runs.
UserSimulator::UserSimulator(DWORD processId, std::function<void(const SeenWindow&)> afterClose)
    : processId_(processId), afterClose_(std::move(afterClose)), thread_([this] { watch(); }) {}

UserSimulator::~UserSimulator() { stop(); }

std::vector<SeenWindow> UserSimulator::stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
}

void UserSimulator::watch() {
    while (!stopping_) {
        for (const TopWindow& window : visibleWindows(processId_)) {
            // The handle is remembered before it is handled, so a window that is still visible
            // while it closes is not handled again on the next pass.
            if (handled_.count(window.handle)) continue;
            handled_.insert(window.handle);
            handle(window.handle, window.className);
        }
        Sleep(30);
    }
}

void UserSimulator::handle(HWND window, const std::string& className) {
    Sleep(100);  // let the window finish showing
    SeenWindow seen;
    seen.title = windowText(window);
    if (className == "#32770") {
        seen.kind = "message";
        seen.lines = {messageBoxText(window)};
        pressDialogButton(window, GetDlgItem(window, IDOK) ? IDOK : IDNO);
    } else {
        seen.kind = "browse";
        if (const HWND view = findDescendant(window, "SysListView32"))
            for (const auto& cells : readListView(view)) seen.lines.push_back(cells.empty() ? "" : cells[0]);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    waitUntilGone(window);
    seen_.push_back(seen);
    if (afterClose_) afterClose_(seen);
}

}  // namespace e2e
