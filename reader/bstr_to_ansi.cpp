#include "reader/bstr_to_ansi.h"

#include <windows.h>

namespace reader {

namespace {

AnsiName emptyName() {
    AnsiName name{std::make_unique<char[]>(1), 1};
    name.bytes[0] = '\0';
    return name;
}

}  // namespace

AnsiName BSTRTOANSI(const OLECHAR* name) {
    if (name == nullptr) return emptyName();

    // The measured size counts the terminating zero, since the length -1 takes
    // the name up to and including it. It is kept whole rather than in 16
    // bits, so a name of more than 65,535 converted bytes is not cut.
    const int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return emptyName();

    AnsiName converted{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size)),
                       static_cast<std::size_t>(size)};
    const int written = WideCharToMultiByte(CP_ACP, 0, name, -1, converted.bytes.get(), size, nullptr, nullptr);
    // A conversion that fails after a successful measure leaves the block
    // undefined: show the empty text rather than whatever it holds.
    if (written <= 0) converted.bytes[0] = '\0';
    converted.bytes[static_cast<std::size_t>(size) - 1] = '\0';
    return converted;
}

}  // namespace reader
