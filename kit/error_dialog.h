// The kit's error dialog: shows a run-time error and offers only "Quit".
#pragma once

#include <windows.h>

#include <string>

#include "kit/modal_loop.h"
#include "kit/window_base.h"
#include "runtime/runtime_error.h"

namespace kit {

class ErrorDialog : public WindowBase<ErrorDialog> {
public:
    static constexpr const char* kTitle = "Error";

    // Shows the error modally over the active window and returns when the
    // user has chosen "Quit" (or closed the dialog, which means the same).
    static void show(const runtime::RuntimeError& error);

    LRESULT _WndProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    explicit ErrorDialog(const runtime::RuntimeError& error);

    LRESULT _OnCreate();
    void _OnCommand(int id);
    void quit();

    DisabledOwner owner_;
    const runtime::RuntimeError& error_;
    SIZE client_{};
};

// The text the dialog shows: the description first, then subsystem, codes,
// operation and arguments, one per line (Windows line ends).
std::string errorDialogText(const runtime::RuntimeError& error);

}  // namespace kit
