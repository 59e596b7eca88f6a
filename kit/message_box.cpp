/*
 * Shows fixed-caption message boxes owned by the active window: a Yes/No question that reports Yes
 * as true, and a warning alert with only OK.
 */
#include "kit/message_box.h"

#include <windows.h>

namespace kit {

bool MSGYESNO(const std::string& text) {
    return MessageBoxA(GetActiveWindow(), text.c_str(), "Select an option", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MSGALERT(const std::string& text) {
    MessageBoxExA(GetActiveWindow(), text.c_str(), "Alert", MB_OK | MB_ICONWARNING, 0);
}

}  // namespace kit
