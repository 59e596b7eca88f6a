// Registering the kit's window classes and the common controls they use.
#pragma once

#include <windows.h>

namespace kit {

// Registers a window class of this module once; later calls do nothing.
void registerWindowClass(const char* className, WNDPROC procedure, HBRUSH background);

// The common controls (list view, header, tool bar, tool tips), once.
void initCommonControls();

// The font of the kit's windows and controls.
HFONT guiFont();

}  // namespace kit
