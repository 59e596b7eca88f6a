// OLE for the thread that creates automation objects: initialised once,
// before the first creation, and undone at program end only when that
// initialisation was ours to undo.
#include <windows.h>
#include <ole2.h>

#include "runtime/automation.h"

namespace runtime {

namespace {

struct OleState {
    bool attempted = false;
    bool mustUninitialize = false;
};

thread_local OleState oleState;

}  // namespace

void ensureOleInitialized() {
    if (oleState.attempted) return;
    oleState.attempted = true;
    oleState.mustUninitialize = OleInitialize(nullptr) == S_OK;
}

void uninitializeOle() {
    if (oleState.mustUninitialize) OleUninitialize();
    oleState = OleState{};
}

}  // namespace runtime
