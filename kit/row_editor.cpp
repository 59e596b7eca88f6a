/*
 * Runs a modal form for editing a row: one label and one edit field per label, with OK and Cancel.
 * edit registers the class and creates the window over a disabled owner. _OnCreate measures the
 * labels and values, lays out the controls and records the client size, and edit uses that size to
 * show the window centred. The modal loop runs until finish, called from OK, Cancel, Escape or the
 * close box, destroys the window. On OK, finish first collects every field's text into result_,
 * and edit then returns that value.
 */
#include "kit/row_editor.h"

#include <algorithm>

#include "kit/window_class.h"

namespace kit {

namespace {

constexpr const char* kClassName = "OleClassesRowEditor";
constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

struct TextMetrics {
    int lineHeight = 16;
    int averageWidth = 7;
    int labelWidth = 0;
};

// Measures with the screen DC and the GUI font that the controls will use. labelWidth ends up as
// the pixel width of the widest label, or 0 when there are none.
TextMetrics measure(const std::vector<std::string>& labels) {
    TextMetrics metrics;
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, guiFont());
    TEXTMETRICA text{};
    GetTextMetricsA(screen, &text);
    metrics.lineHeight = text.tmHeight;
    metrics.averageWidth = text.tmAveCharWidth;
    for (const std::string& label : labels) {
        SIZE size{};
        GetTextExtentPoint32A(screen, label.c_str(), static_cast<int>(label.size()), &size);
        metrics.labelWidth = std::max<int>(metrics.labelWidth, size.cx);
    }
    // The original font is put back before the shared screen DC is released.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return metrics;
}

HWND createControl(HWND parent, const char* className, const std::string& text, DWORD style, DWORD exStyle,
                   int id, int x, int y, int width, int height) {
    const HWND control =
        CreateWindowExA(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
    return control;
}

}  // namespace

RowEditor::RowEditor(HWND owner, const std::vector<std::string>& labels, const std::vector<std::string>& values)
    : owner_(owner), labels_(labels), values_(values) {}

std::optional<std::vector<std::string>> RowEditor::edit(HWND owner, const std::string& title,
                                                        const std::vector<std::string>& labels,
                                                        const std::vector<std::string>& values) {
    registerWindowClass(kClassName, &s_WndProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RowEditor editor(owner, labels, values);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    if (!CreateWindowExA(exStyle, kClassName, title.c_str(), style, 0, 0, 0, 0, editor.owner_.owner(), nullptr,
                         GetModuleHandleA(nullptr), &editor)) {
        editor.rethrowIfFailed();
        return std::nullopt;
    }
    showCentred(editor.hwnd(), editor.client_, style, exStyle);
    if (!editor.fields_.empty()) {
        SetFocus(editor.fields_.front());
        // Selecting all the text means typing replaces the first value instead of adding to it.
        SendMessageA(editor.fields_.front(), EM_SETSEL, 0, -1);
    }

    runModalLoop(editor.hwnd(), [&] { return editor.hwnd() != nullptr && !editor.failed(); }, true);
    // If the loop ended some other way, for example on WM_QUIT, the window still exists. The owner
    // is enabled before the window is destroyed so that activation returns to it.
    if (editor.hwnd()) {
        editor.owner_.restore();
        DestroyWindow(editor.hwnd());
    }
    editor.rethrowIfFailed();
    // result_ holds a value only after finish(true), so Cancel, Escape and the close box all come
    // back as nullopt.
    return std::move(editor.result_);
}

LRESULT RowEditor::_WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return _OnCreate();
        case WM_COMMAND: _OnCommand(LOWORD(wParam)); return 0;
        case WM_CLOSE: finish(false); return 0;
        default: return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

LRESULT RowEditor::_OnCreate() {
    const TextMetrics metrics = measure(labels_);
    std::size_t longest = 0;
    for (const std::string& value : values_) longest = std::max(longest, value.size());
    const int fieldWidth =
        std::clamp(static_cast<int>(longest + 2) * metrics.averageWidth, 260, GetSystemMetrics(SM_CXSCREEN) / 2);
    const int fieldHeight = metrics.lineHeight + 8;
    const int labelWidth = metrics.labelWidth + kGap;

    int y = kMargin;
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        // Labels get id -1, since only the fields and buttons are addressed by id.
        createControl(hwnd_, "STATIC", labels_[index], SS_LEFT, 0, -1, kMargin, y + 4, labelWidth, metrics.lineHeight);
        // When there are fewer values than labels, the extra fields start empty; any extra values
        // are ignored.
        const std::string value = index < values_.size() ? values_[index] : std::string();
        fields_.push_back(createControl(hwnd_, "EDIT", value, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                        kFirstFieldId + static_cast<int>(index), kMargin + labelWidth, y, fieldWidth,
                                        fieldHeight));
        y += fieldHeight + kGap;
    }
    const int width = kMargin + labelWidth + fieldWidth + kMargin;
    y += kGap;
    createControl(hwnd_, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK,
                  width - kMargin - 2 * kButtonWidth - kGap, y, kButtonWidth, kButtonHeight);
    createControl(hwnd_, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, width - kMargin - kButtonWidth, y,
                  kButtonWidth, kButtonHeight);
    client_ = SIZE{width, y + kButtonHeight + kMargin};
    return 0;
}

void RowEditor::_OnCommand(int id) {
    if (id == IDOK) finish(true);
    if (id == IDCANCEL) finish(false);
}

void RowEditor::finish(bool accepted) {
    if (accepted) {
        std::vector<std::string> texts;
        for (const HWND field : fields_) {
            // The extra character leaves room for the terminating zero that GetWindowTextA writes.
            // The resize then trims the string to the count actually copied.
            std::string text(static_cast<std::size_t>(GetWindowTextLengthA(field)) + 1, '\0');
            text.resize(static_cast<std::size_t>(GetWindowTextA(field, text.data(), static_cast<int>(text.size()))));
            texts.push_back(std::move(text));
        }
        result_ = std::move(texts);
    }
    // The owner is enabled before the window is destroyed so that activation goes back to it.
    owner_.restore();
    DestroyWindow(hwnd_);
}

}  // namespace kit
