// Running a window modally: its owner disabled while it is open, and a
// message loop of its own that returns when the window is done.
#pragma once

#include <windows.h>

#include <functional>

namespace kit {

// Disables the owner (the window that was active) while a modal window is
// open; restore() enables it again, before the modal window is destroyed so
// that the activation goes back to the owner.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner() { restore(); }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

    HWND owner() const { return owner_; }
    void restore();

private:
    HWND owner_ = nullptr;
    bool disabled_ = false;
};

// Dispatches this thread's messages while `keepRunning` says so. With
// `dialogKeys`, Tab, Enter and Escape work as in a dialog box for `window`.
// A WM_QUIT ends the loop and is posted again for the loop further out.
void runModalLoop(HWND window, const std::function<bool()>& keepRunning, bool dialogKeys);

// Seam for tests and benchmarks: called with the window the first time its
// modal loop finds the message queue empty (the window shown, painted and
// idle). An empty function removes it.
using IdleObserver = std::function<void(HWND window)>;
void setIdleObserver(IdleObserver observer);

// Moves the window so that it stands in the middle of the screen's work area.
void centerOnScreen(HWND window);

// Gives a dialog-like window the frame that holds a client area of `client`
// with its `style` and `exStyle`, centres it on the screen and shows it.
void showCentred(HWND window, SIZE client, DWORD style, DWORD exStyle);

}  // namespace kit
