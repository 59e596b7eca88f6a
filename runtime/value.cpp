/*
 * Implements equality, array creation and the two text forms of a Value.
 */
#include "runtime/value.h"

#include <cmath>
#include <cstdio>

namespace runtime {

bool operator==(const Value& a, const Value& b) {
    // Different kinds are never equal, so the number 0 is not equal to the logical false.
    if (a.data_.index() != b.data_.index()) return false;
    if (a.isDispatch()) return a.dispatch().pointer == b.dispatch().pointer;
    // For arrays this compares the shared pointers, so two arrays are equal only when they are the
    // same array.
    return a.data_ == b.data_;
}

ArrayRef makeArray(std::size_t count) { return std::make_shared<Array>(count); }

std::string numberText(double number) {
    if (number == 0) return "0";  // also for -0
    char buffer[64];
    // Whole numbers below 1e15 print without decimals; 2.5 gives "2.5" and 1e20 gives "1e+20".
    if (std::nearbyint(number) == number && std::fabs(number) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
    else
        std::snprintf(buffer, sizeof buffer, "%.10g", number);
    return buffer;
}

std::string describe(const Value& value) {
    if (value.isNil()) return "NIL";
    if (value.isLogical()) return value.logicalValue() ? ".T." : ".F.";
    if (value.isText()) return "\"" + value.text() + "\"";
    if (value.isArray()) return "{ Array of " + std::to_string(value.array() ? value.array()->size() : 0) + " }";
    if (value.isDispatch()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(value.dispatch().pointer));
        return std::string("Pointer ") + buffer;
    }
    return numberText(value.number());
}

}  // namespace runtime
