// The process entry of oleclasses.exe: the runtime runs the program's entry
// function with the kit's error handler installed. The command line is not used.
#include <windows.h>

#include "browser/class_browser.h"
#include "kit/error_handler.h"
#include "runtime/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runtime::runProgram(&kit::ERRORSYS, &browser::MAIN); }
