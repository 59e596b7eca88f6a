// What a fake COM call leaves in its out-parameter, and the garbage that a
// misbehaving object leaves there with a failure code.
#pragma once

#include <windows.h>

namespace testsupport {

enum class HandOut {
    AsTheCodeSays,  // a success code hands out the real thing, a failure code null
    Null,           // null, whatever the code
    Garbage,        // a pointer that is nobody's: it must never be touched
};

// A block pointer that leads nowhere: a page with no access, so reading
// through it ends the process. The fakes count a release of it as a mistake.
template <class Block>
Block* garbageBlock() {
    static void* const page = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    return static_cast<Block*>(page) + 1;
}

}  // namespace testsupport
