#include "reader/first_type.h"

namespace reader {

FirstType::FirstType(IDispatch* dispatch) {
    if (dispatch->GetTypeInfo(0, 0, typeInfo_.put()) != S_OK) return;
    readable_ = typeInfo_->GetTypeAttr(attributes_.put(typeInfo_.get())) == S_OK;
}

}  // namespace reader
