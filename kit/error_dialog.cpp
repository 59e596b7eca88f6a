/*
 * Shows a run-time error in a modal popup over the window that was active when show was called.
 * show registers the class, builds the dialog object on its own stack, and creates the window with
 * that object as the creation parameter. _OnCreate lays out a headline, a read-only multiline edit
 * holding errorDialogText, and a Quit button, and records the client size. show then sizes and
 * centres the window from that size, focuses Quit, and runs a modal loop until the window is gone.
 * Both quit and the clean-up after the loop enable the owner again before destroying the window.
 */
#include "kit/error_dialog.h"

#include "kit/window_class.h"

namespace kit {

namespace {

constexpr const char* kClassName = "OleClassesErrorDialog";
constexpr int kQuitId = IDABORT;
constexpr int kMargin = 12;
constexpr int kWidth = 520;
constexpr int kTextHeight = 220;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;

}  // namespace

// The first line repeats subsystem, generic code and description as a headline before the labelled
// lines. With no arguments the list reads "Arguments: none"; with two, they follow on their own
// lines as [1] and [2], numbered from one.
std::string errorDialogText(const runtime::RuntimeError& error) {
    std::string text = error.subsystem + "/" + std::to_string(error.genCode) + "  " + error.description + "\r\n\r\n";
    text += "Subsystem: " + error.subsystem + "\r\n";
    text += "Generic code: " + std::to_string(error.genCode) + "\r\n";
    text += "Subcode: " + std::to_string(error.subCode) + "\r\n";
    text += "OS code: " + std::to_string(error.osCode) + "\r\n";
    text += "Operation: " + error.operation + "\r\n";
    text += "Arguments:";
    if (error.arguments.empty()) text += " none";
    text += "\r\n";
    for (std::size_t i = 0; i < error.arguments.size(); ++i)
        text += "  [" + std::to_string(i + 1) + "] " + runtime::describe(error.arguments[i]) + "\r\n";
    return text;
}

// owner_ captures the active window here, so that window is disabled before the dialog exists and
// then becomes its owner.
ErrorDialog::ErrorDialog(const runtime::RuntimeError& error) : owner_(GetActiveWindow()), error_(error) {}

void ErrorDialog::show(const runtime::RuntimeError& error) {
    registerWindowClass(kClassName, &s_WndProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    ErrorDialog dialog(error);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
    // The window starts with zero size; showCentred gives it its real frame from client_, which
    // _OnCreate fills during this call.
    if (!CreateWindowExA(exStyle, kClassName, kTitle, style, 0, 0, 0, 0, dialog.owner_.owner(), nullptr,
                         GetModuleHandleA(nullptr), &dialog))
        return;  // no window to show it in: the caller ends the process all the same
    showCentred(dialog.hwnd(), dialog.client_, style, exStyle);
    SetFocus(GetDlgItem(dialog.hwnd(), kQuitId));
    // The loop keeps dispatching while the window handle is set and no failure is recorded; quit
    // ends it by destroying the window.
    runModalLoop(dialog.hwnd(), [&] { return dialog.hwnd() != nullptr && !dialog.failed(); }, true);
    // If the loop stopped with the window still open, for example on WM_QUIT or a failure, the
    // owner is enabled first and the window destroyed here.
    if (dialog.hwnd()) {
        dialog.owner_.restore();
        DestroyWindow(dialog.hwnd());
    }
}

LRESULT ErrorDialog::_WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return _OnCreate();
        case WM_COMMAND: _OnCommand(LOWORD(wParam)); return 0;
        case WM_CLOSE: quit(); return 0;
        default: return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

LRESULT ErrorDialog::_OnCreate() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const auto font = reinterpret_cast<WPARAM>(guiFont());
    const std::string headline = "A run-time error has occurred:";
    HWND control = CreateWindowExA(0, "STATIC", headline.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, kMargin, kMargin,
                                   kWidth - 2 * kMargin, 18, hwnd_, nullptr, instance, nullptr);
    SendMessageA(control, WM_SETFONT, font, FALSE);

    const int textTop = kMargin + 22;
    control = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", errorDialogText(error_).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                              kMargin, textTop, kWidth - 2 * kMargin, kTextHeight, hwnd_, nullptr, instance, nullptr);
    SendMessageA(control, WM_SETFONT, font, FALSE);

    // Worked layout: textTop = 12 + 22 = 34, buttonTop = 34 + 220 + 12 = 266, and the client area
    // comes to 520 by 266 + 26 + 12 = 304.
    const int buttonTop = textTop + kTextHeight + kMargin;
    control = CreateWindowExA(0, "BUTTON", "Quit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              kWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kQuitId)), instance, nullptr);
    SendMessageA(control, WM_SETFONT, font, FALSE);
    client_ = SIZE{kWidth, buttonTop + kButtonHeight + kMargin};
    return 0;
}

void ErrorDialog::_OnCommand(int id) {
    // Enter and Escape arrive as IDOK and IDCANCEL: with no other choice, both quit.
    if (id == kQuitId || id == IDOK || id == IDCANCEL) quit();
}

// The owner is enabled before DestroyWindow so that activation goes back to it rather than to
// another application.
void ErrorDialog::quit() {
    owner_.restore();
    DestroyWindow(hwnd_);
}

}  // namespace kit
