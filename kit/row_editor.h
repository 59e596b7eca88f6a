// The browse's row editor: one labelled edit field per column, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/modal_loop.h"
#include "kit/window_base.h"

namespace kit {

class RowEditor : public WindowBase<RowEditor> {
public:
    // Shows the editor modally over `owner`, one field per label filled with
    // the matching value. Hands back the texts of all fields on OK, nothing
    // on Cancel, Escape or the close box.
    static std::optional<std::vector<std::string>> edit(HWND owner, const std::string& title,
                                                        const std::vector<std::string>& labels,
                                                        const std::vector<std::string>& values);

    LRESULT _WndProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    RowEditor(HWND owner, const std::vector<std::string>& labels, const std::vector<std::string>& values);

    LRESULT _OnCreate();
    void _OnCommand(int id);
    void finish(bool accepted);

    static constexpr int kFirstFieldId = 1000;

    DisabledOwner owner_;
    const std::vector<std::string>& labels_;
    const std::vector<std::string>& values_;
    std::vector<HWND> fields_;
    std::optional<std::vector<std::string>> result_;
    SIZE client_{};
};

}  // namespace kit
