/*
 * Supports modal windows. DisabledOwner disables the owner on construction and enables it again in
 * restore or the destructor. runModalLoop pumps this thread's messages until its predicate fails.
 * It reports the first idle moment to a per-thread observer, and hands WM_QUIT on to the outer
 * loop. showCentred turns a client size into a frame size, centres the frame in the work area and
 * shows it.
 */
#include "kit/modal_loop.h"

#include <utility>

namespace kit {

namespace {

// thread_local: each thread's modal loops see only the observer set on that same thread.
thread_local IdleObserver idleObserver;

}  // namespace

DisabledOwner::DisabledOwner(HWND owner) : owner_(owner) {
    // Only an owner that was enabled is disabled and remembered. That way restore never enables a
    // window that was already disabled, such as the owner beneath nested modal windows.
    if (owner_ && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        disabled_ = true;
    }
}

void DisabledOwner::restore() {
    // IsWindow skips an owner destroyed in the meantime. Clearing disabled_ makes a second
    // restore, such as the destructor's, do nothing.
    if (disabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
    disabled_ = false;
}

void runModalLoop(HWND window, const std::function<bool()>& keepRunning, bool dialogKeys) {
    bool idleReported = false;
    MSG message;
    while (keepRunning()) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The observer runs at most once per loop call. The continue rechecks keepRunning
            // before waiting, in case the observer closed the window.
            if (!idleReported) {
                idleReported = true;
                if (idleObserver) {
                    // A copy: the observer may replace itself.
                    const IdleObserver observer = idleObserver;
                    observer(window);
                }
                continue;
            }
            WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            // The quit message is posted again so that the outer loop also sees it and ends.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (dialogKeys && IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void setIdleObserver(IdleObserver observer) { idleObserver = std::move(observer); }

void centerOnScreen(HWND window) {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = work.left + ((work.right - work.left) - width) / 2;
    const int top = work.top + ((work.bottom - work.top) - height) / 2;
    // A window larger than the work area is pinned to its top-left corner. For example, a
    // 2000-pixel-wide window in a 1920-pixel work area gives left = -40, which becomes work.left.
    SetWindowPos(window, nullptr, left > work.left ? left : work.left, top > work.top ? top : work.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void showCentred(HWND window, SIZE client, DWORD style, DWORD exStyle) {
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centerOnScreen(window);
    ShowWindow(window, SW_SHOW);
}

}  // namespace kit
