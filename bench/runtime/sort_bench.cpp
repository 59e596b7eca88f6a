// How long ASORT takes over 100,000 texts: alone (the default order) and as
// class rows sorted by their ProgID field with a comparison callback.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "runtime/sort.h"
#include "runtime/text.h"

namespace {

constexpr std::size_t kCount = 100000;

std::string randomName(std::mt19937& random) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.";
    // Lengths run from 5 to 40. sizeof letters - 1 leaves out the terminating zero, so only the 63
    // shown characters are picked.
    std::string name(5 + random() % 36, ' ');
    for (char& c : name) c = letters[random() % (sizeof letters - 1)];
    return name;
}

template <class Body>
double millisecondsOf(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    // A fixed seed gives the same texts and rows in each run; the rows take the values that follow
    // the texts in the same stream.
    std::mt19937 random(42);

    const runtime::ArrayRef texts = runtime::makeArray();
    for (std::size_t i = 0; i < kCount; ++i) runtime::AADD(texts, runtime::Value(randomName(random)));
    // Only the ASORT call is inside the clock; building the texts is not.
    const double textTime = millisecondsOf([&] { runtime::ASORT(texts); });

    const runtime::ArrayRef rows = runtime::makeArray();
    for (std::size_t i = 0; i < kCount; ++i) {
        const runtime::ArrayRef row = runtime::makeArray();
        // Each row is shaped like a class row: the name with a zero character appended, padded by
        // PADR to 40, then a field of 85 blanks.
        runtime::AADD(row, runtime::Value(runtime::PADR(runtime::Value(randomName(random) + '\0'), 40)));
        runtime::AADD(row, runtime::Value(std::string(85, ' ')));
        runtime::AADD(rows, runtime::Value(row));
    }
    const double rowTime = millisecondsOf([&] {
        runtime::ASORT(rows, std::nullopt, std::nullopt, [](const runtime::Value& a, const runtime::Value& b) {
            // Only field 0 decides the order, and it is compared with defaultLess.
            return runtime::defaultLess((*a.array())[0], (*b.array())[0]);
        });
    });

    std::printf("ASORT of %zu texts, default order:       %8.1f ms\n", kCount, textTime);
    std::printf("ASORT of %zu class rows, with a callback: %8.1f ms\n", kCount, rowTime);
    return 0;
}
