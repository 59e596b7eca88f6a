/*
 * Each helper branches on the kind of Value it receives and handles every kind without raising,
 * except AADD given a null array.
 */
#include "runtime/text.h"

#include "runtime/runtime_error.h"

namespace runtime {

namespace {

bool isBlankForEmpty(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool EMPTY(const Value& value) {
    if (value.isNil()) return true;
    if (value.isNumber()) return value.number() == 0;
    if (value.isLogical()) return !value.logicalValue();
    if (value.isText()) {
        for (const char c : value.text())
            if (!isBlankForEmpty(c)) return false;
        return true;
    }
    // A null array reference counts as empty.
    if (value.isArray()) return !value.array() || value.array()->empty();
    // Only a dispatch handle is left at this point.
    return value.dispatch().pointer == nullptr;
}

std::string PADR(const Value& value, std::size_t width) {
    std::string text;
    if (value.isText())
        text = value.text();
    else if (value.isNumber())
        text = numberText(value.number());
    else
        return {};
    // resize both pads and cuts: "ab" with width 4 gives "ab  ", with width 1 gives "a".
    text.resize(width, ' ');
    return text;
}

std::string ALLTRIM(std::string_view text) {
    // The two ends use different sets: " \tab\t " loses only its trailing blank first, giving "
    // \tab\t", then its leading blank and tab, giving "ab\t".
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return {};
    text = text.substr(0, last + 1);
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first));
}

std::size_t LEN(const Value& value) {
    if (value.isText()) return value.text().size();
    if (value.isArray() && value.array()) return value.array()->size();
    return 0;
}

void AADD(const ArrayRef& array, Value element) {
    if (!array) {
        const Value arguments[] = {Value(array), element};
        // raise does not return, so push_back is never reached with a null array.
        raise(argumentError(kBaseSubsystem, kNoArraySubCode, "AADD", arguments));
    }
    array->push_back(std::move(element));
}

}  // namespace runtime
