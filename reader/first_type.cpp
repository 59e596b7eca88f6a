/*
 * The constructor fetches the type information, then its attributes; function, variable and
 * memberName each wrap what their call handed out in an owner before checking the result, then
 * drop it unless the result was exactly S_OK, so the owner gives it back either way.
 */
#include "reader/first_type.h"

namespace reader {

FirstType::FirstType(IDispatch* dispatch) {
    ITypeInfo* info = nullptr;
    const HRESULT infoResult = dispatch->GetTypeInfo(0, 0, &info);
    // The owner takes what was handed out before the S_OK check, so a pointer returned with
    // S_FALSE is still released.
    typeInfo_.reset(handedOut(infoResult, info));
    if (infoResult != S_OK || !typeInfo_) return;

    TYPEATTR* attributes = nullptr;
    const HRESULT attributesResult = typeInfo_->GetTypeAttr(&attributes);
    // The attributes borrow typeInfo_, which is declared before attributes_ and so is destroyed
    // after it.
    attributes_ = TypeAttributes(typeInfo_.get(), handedOut(attributesResult, attributes));
    readable_ = attributesResult == S_OK && attributes_;
}

FunctionDescription FirstType::function(UINT index) const {
    FUNCDESC* received = nullptr;
    const HRESULT result = typeInfo_->GetFuncDesc(index, &received);
    FunctionDescription description(typeInfo_.get(), handedOut(result, received));
    // Parameters claimed without their array cannot be named: the
    // description is as good as none.
    const bool usable = result == S_OK && description &&
                        (description->cParams <= 0 || description->lprgelemdescParam != nullptr);
    if (!usable) description.reset();
    return description;
}

VariableDescription FirstType::variable(UINT index) const {
    VARDESC* received = nullptr;
    const HRESULT result = typeInfo_->GetVarDesc(index, &received);
    VariableDescription description(typeInfo_.get(), handedOut(result, received));
    if (result != S_OK) description.reset();
    return description;
}

bool FirstType::memberName(MEMBERID memid, NameString& name) const {
    BSTR received = nullptr;
    const HRESULT result = typeInfo_->GetDocumentation(memid, &received, nullptr, nullptr, nullptr);
    name.reset(handedOut(result, received));
    if (result == S_OK) return true;
    name.reset();
    return false;
}

}  // namespace reader
