// The first type information of an automation object and its attributes,
// held for the length of one reader call, and the members read from it.
//
// Every call counts as answered only when it returns exactly S_OK and hands
// out what was asked for. Whatever a call with another success code hands
// out is given back at once; whatever a failing call leaves behind is never
// touched (see handedOut).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "reader/type_info_owners.h"
#include "runtime/owner.h"

namespace reader {

class FirstType {
public:
    // Asks `dispatch` for type information 0 with locale 0, then for its attributes.
    explicit FirstType(IDispatch* dispatch);
    FirstType(const FirstType&) = delete;
    FirstType& operator=(const FirstType&) = delete;

    // True when both the type information and its attributes were had.
    bool readable() const { return readable_; }
    // Valid only while readable().
    const TYPEATTR& attributes() const { return *attributes_.get(); }

    // The description of function `index`; empty when it cannot be had,
    // which includes a description that claims parameters it does not give.
    FunctionDescription function(UINT index) const;
    // The description of variable `index`; empty when it cannot be had.
    VariableDescription variable(UINT index) const;
    // The name of member `memid` (nothing else of its documentation) into
    // `name`; false when it cannot be had. A null name string is had: it is
    // the empty name.
    bool memberName(MEMBERID memid, NameString& name) const;

private:
    // Members go in reverse order: the attributes first, the type information last.
    runtime::ComPtr<ITypeInfo> typeInfo_;
    TypeAttributes attributes_;
    bool readable_ = false;
};

}  // namespace reader
