// The first type information of an automation object and its attributes,
// held for the length of one reader call.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "reader/type_info_owners.h"
#include "runtime/owner.h"

namespace reader {

class FirstType {
public:
    // Asks `dispatch` for type information 0 with locale 0, then for its
    // attributes; each counts as had only when the call returns exactly S_OK.
    // Whatever a call hands out is given back all the same.
    explicit FirstType(IDispatch* dispatch);
    FirstType(const FirstType&) = delete;
    FirstType& operator=(const FirstType&) = delete;

    // True when both the type information and its attributes were had.
    bool readable() const { return readable_; }
    // Valid only while readable().
    ITypeInfo* info() const { return typeInfo_.get(); }
    const TYPEATTR& attributes() const { return *attributes_.get(); }

private:
    // Members go in reverse order: the attributes first, the type information last.
    runtime::ComPtr<ITypeInfo> typeInfo_;
    TypeAttributes attributes_;
    bool readable_ = false;
};

}  // namespace reader
