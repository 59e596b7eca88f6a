// Driving the program's windows from outside, as a user or an assistive
// tool would: finding windows, reading list views, pressing keys and buttons.
// Works on windows of another process and on those of the calling process
// (from a thread other than the one that runs their message loop).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace e2e {

using namespace std::chrono_literals;

struct TopWindow {
    HWND handle;
    std::string title;      // up to the title's first zero character
    std::string className;
};

// The visible top-level windows of process `processId`, in z-order.
std::vector<TopWindow> visibleWindows(DWORD processId);

// Polls until `accept` holds for a visible top-level window of the process;
// nullptr after `timeout`. Every timeout here is stretched by the tests' time
// scale (tests/support/time_scale.h).
HWND waitForWindow(DWORD processId, const std::function<bool(const TopWindow&)>& accept,
                   std::chrono::milliseconds timeout = 20s);
HWND waitForTitle(DWORD processId, const std::string& title, std::chrono::milliseconds timeout = 20s);
// A message box (dialog class #32770) of the process.
HWND waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout = 20s);

// Waits until the window is gone; false after `timeout`.
bool waitUntilGone(HWND window, std::chrono::milliseconds timeout = 20s);

// The first descendant of `parent` with the window class `className`.
HWND findDescendant(HWND parent, const char* className);

std::string windowText(HWND window);

// The cells of a list view in report mode, row by row, read through a buffer
// in the owning process (works whether or not the list view is virtual).
std::vector<std::vector<std::string>> readListView(HWND listView);
std::vector<std::string> readListViewHeaders(HWND listView);
// The number of rows, and the focused row (0-based) or -1: plain answers,
// with no memory of the owning process read.
int rowCount(HWND listView);
int focusedRow(HWND listView);

// Key presses posted to a window, as the keyboard would deliver them.
void pressKey(HWND window, UINT virtualKey);
// Moves the list view's focus to row `row` (0-based) with Home and Down keys.
void moveToRow(HWND listView, int row);

// A message box's text (its static text control).
std::string messageBoxText(HWND messageBox);
// Presses the message box's button `id` (IDOK, IDYES, IDNO ...).
void pressDialogButton(HWND dialog, int id);

}  // namespace e2e
