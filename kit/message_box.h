// The kit's standard message boxes, owned by the active window.
#pragma once

#include <string>

namespace kit {

// "Select an option", Yes and No, question icon; true when the user chose Yes.
bool MSGYESNO(const std::string& text);

// "Alert", OK, warning icon (MessageBoxExA, language 0).
void MSGALERT(const std::string& text);

}  // namespace kit
