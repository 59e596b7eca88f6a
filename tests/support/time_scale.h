// How much longer than usual the tests wait for the program under test: the
// whole number in OLECLASSES_TEST_TIME_SCALE, 1 when it is unset or not a
// positive number. Set where everything runs many times slower, as the
// 32-bit build does under a user-mode emulator.
#pragma once

#include <chrono>
#include <cstdlib>

namespace testsupport {

inline int timeScale() {
    const char* text = std::getenv("OLECLASSES_TEST_TIME_SCALE");
    const long scale = text ? std::strtol(text, nullptr, 10) : 1;
    return scale > 0 && scale <= 1000 ? static_cast<int>(scale) : 1;
}

inline std::chrono::milliseconds scaled(std::chrono::milliseconds timeout) { return timeout * timeScale(); }

}  // namespace testsupport
