// Dynamic values of the language runtime: what callbacks, arguments and
// text lists are made of.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct IDispatch;

namespace runtime {

class Value;

// Arrays have reference semantics: a browse window shows the caller's own
// array and its tools change it in place, so copies share one vector.
using Array = std::vector<Value>;
using ArrayRef = std::shared_ptr<Array>;

// The raw IDispatch pointer of an automation object, as its hObj gives it.
// Borrowed: holding a handle adds no reference.
struct DispatchHandle {
    IDispatch* pointer = nullptr;
};

// A value is nil ("no value", also what a missing argument reads as),
// a number, a logical value, an 8-bit text (which may hold zero characters),
// an array or a dispatch handle.
class Value {
public:
    Value() = default;
    Value(double number) : data_(number) {}
    Value(int number) : data_(static_cast<double>(number)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(ArrayRef array) : data_(std::move(array)) {}
    Value(DispatchHandle handle) : data_(handle) {}
    Value(bool) = delete;  // use logical(): a bool constructor would swallow pointers

    static Value logical(bool value) {
        Value result;
        result.data_ = Logical{value};
        return result;
    }

    bool isNil() const { return std::holds_alternative<std::monostate>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isLogical() const { return std::holds_alternative<Logical>(data_); }
    bool isText() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<ArrayRef>(data_); }
    bool isDispatch() const { return std::holds_alternative<DispatchHandle>(data_); }

    // Accessors expect the matching kind; they throw std::bad_variant_access otherwise.
    double number() const { return std::get<double>(data_); }
    bool logicalValue() const { return std::get<Logical>(data_).value; }
    const std::string& text() const { return std::get<std::string>(data_); }
    std::string& text() { return std::get<std::string>(data_); }
    const ArrayRef& array() const { return std::get<ArrayRef>(data_); }
    DispatchHandle dispatch() const { return std::get<DispatchHandle>(data_); }

    friend bool operator==(const Value& a, const Value& b);

private:
    struct Logical {
        bool value;
        bool operator==(const Logical&) const = default;
    };
    std::variant<std::monostate, double, Logical, std::string, ArrayRef, DispatchHandle> data_;
};

// The arguments of a call, by position; positions past the end are missing.
using Arguments = std::span<const Value>;

// A new array of `count` entries, each holding no value.
ArrayRef makeArray(std::size_t count = 0);

// A number as text, without leading blanks: whole numbers without decimals.
std::string numberText(double number);

// A short readable form of a value, for error reports ("NIL", "42", "\"text\"", ...).
std::string describe(const Value& value);

}  // namespace runtime
