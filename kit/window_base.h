// The base of every window class of the kit: one static window procedure
// that finds the C++ object behind a window and forwards to its _WndProc.
//
// No C++ exception ever travels back into Windows through a window procedure:
// the first one is kept, the window is marked as failed and its modal loop is
// woken, and whoever runs that loop rethrows it once the window has gone.
#pragma once

#include <windows.h>

#include <exception>
#include <utility>

namespace kit {

template <class Derived>
class WindowBase {
public:
    HWND hwnd() const { return hwnd_; }
    bool failed() const { return static_cast<bool>(pendingException_); }
    void rethrowIfFailed() {
        if (pendingException_) std::rethrow_exception(std::exchange(pendingException_, nullptr));
    }

protected:
    WindowBase() = default;
    ~WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Pass `this` as the creation parameter of CreateWindowExA.
    static LRESULT CALLBACK s_WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Derived* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<Derived*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<Derived*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);

        LRESULT result = 0;
        try {
            result = self->_WndProc(message, wParam, lParam);
        } catch (...) {
            if (!self->pendingException_) self->pendingException_ = std::current_exception();
            PostMessageA(hwnd, WM_NULL, 0, 0);  // wakes the modal loop, which then ends
            result = 0;
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return result;
    }

    HWND hwnd_ = nullptr;

private:
    std::exception_ptr pendingException_;
};

}  // namespace kit
