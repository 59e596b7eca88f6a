// The floor of the start-up benchmark: a program that makes the registry
// calls of oleclasses.exe's class walk and nothing else, then ends. Started
// and timed by browser_startup_bench; run alone it walks the registry and
// ends quietly.
#include <windows.h>

#include "bench/browser/bare_class_walk.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    bench::bareClassWalk();
    return 0;
}
