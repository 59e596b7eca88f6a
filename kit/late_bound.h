// Calls on an automation object by member name (IDispatch::GetIDsOfNames and
// Invoke), for the export to a spreadsheet. Any failure raises a run-time error.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/owner.h"

namespace kit {

// Owns one VARIANT and clears it once.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            VariantClear(&value_);
            value_ = other.value_;
            VariantInit(&other.value_);
        }
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    static Variant text(const std::string& ansi);
    static Variant number(double value);
    static Variant integer(long value);
    static Variant logical(bool value);
    static Variant dispatch(IDispatch* borrowed);  // adds a reference of its own
    static Variant array(SAFEARRAY* adopted);      // an array of VARIANTs, owned from now on

    VARIANT* get() { return &value_; }
    const VARIANT* get() const { return &value_; }

private:
    VARIANT value_;
};

// The arguments of a call, in order: arguments(Variant::integer(1), ...).
template <class... Values>
std::vector<Variant> arguments(Values&&... values) {
    std::vector<Variant> list;
    list.reserve(sizeof...(values));
    (list.push_back(std::forward<Values>(values)), ...);
    return list;
}

class LateBound {
public:
    // Holds a reference of its own to `borrowed`.
    explicit LateBound(IDispatch* borrowed);

    Variant get(const std::string& member, std::vector<Variant> arguments = {}) const;
    void put(const std::string& member, Variant value) const;
    Variant call(const std::string& member, std::vector<Variant> arguments = {}) const;

    // The object a property or method hands back.
    LateBound getObject(const std::string& member, std::vector<Variant> arguments = {}) const;
    LateBound callObject(const std::string& member, std::vector<Variant> arguments = {}) const;

    IDispatch* pointer() const { return dispatch_.get(); }

private:
    Variant invoke(const std::string& member, WORD flags, std::vector<Variant>& arguments) const;
    static LateBound objectFrom(const std::string& member, const Variant& result);

    runtime::ComPtr<IDispatch> dispatch_;
};

}  // namespace kit
