// Driving this process's kit windows from a second thread with real window
// messages, while the test thread sits in a modal XBROWSE.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "kit/browse.h"

namespace kittest {

using namespace std::chrono_literals;

// Polls `condition` until it holds; false after `timeout`.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// A visible top-level window of this process with this title (and class,
// when given); nullptr after `timeout`.
HWND waitForWindow(const std::string& title, const char* className = nullptr, std::chrono::milliseconds timeout = 10s);
bool waitUntilGone(HWND window, std::chrono::milliseconds timeout = 10s);

HWND childOfClass(HWND parent, const char* className);
std::vector<HWND> childrenOfClass(HWND parent, const char* className);
std::string windowText(HWND window);

// The parts of a browse window.
HWND listOf(HWND browse);
HWND toolbarOf(HWND browse);
int rowCount(HWND list);
int selectedRow(HWND list);  // 0-based, -1 for none
std::string cellText(HWND list, int row, int column);
std::vector<std::string> headers(HWND list);

// Input as the mouse and keyboard deliver it (posted, so that a modal box
// opened by it does not block the driver).
void pressKey(HWND window, UINT virtualKey);
void pressAltF4(HWND window);
void clickToolButton(HWND toolbar, int command);
void clickRow(HWND list, int row);
void doubleClickRow(HWND list, int row);
void clickHeader(HWND list, int column);
void pressButton(HWND dialog, int id);

// Typed characters as the window receives them once translated from keys
// (WM_CHAR), one after the other without a pause; returns when the window
// has handled them.
void typeText(HWND window, const std::string& text);

// Runs XBROWSE on this thread and `script` on a driver thread. When the
// script has finished, whatever is still open is closed (message boxes
// answered No/OK, windows sent WM_CLOSE, `forceClose` set so that close
// confirmations of the test give way) until XBROWSE has returned.
void browseWithDriver(const kit::XBrowseArguments& arguments, const std::function<void()>& script);
extern std::atomic<bool> forceClose;

}  // namespace kittest
