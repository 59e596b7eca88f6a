// Owners for what the reader obtains from a type information: its attributes,
// a variable or function description, a name string. Each gives its thing
// back exactly once, when it goes out of scope or is reset.
#pragma once

#include <utility>

#include <windows.h>
#include <oaidl.h>

#include "runtime/owner.h"

namespace reader {

// A block that a type information hands out and takes back through one of
// its own Release... methods. The type information is borrowed: it must
// outlive the block.
template <class Block, void (*GiveBack)(ITypeInfo*, Block*)>
class TypeInfoBlock {
public:
    TypeInfoBlock() = default;
    ~TypeInfoBlock() { reset(); }
    TypeInfoBlock(const TypeInfoBlock&) = delete;
    TypeInfoBlock& operator=(const TypeInfoBlock&) = delete;

    const Block* get() const { return block_; }
    const Block* operator->() const { return block_; }
    explicit operator bool() const { return block_ != nullptr; }

    // The address to receive a new block from `typeInfo` into; gives back the
    // current one first.
    Block** put(ITypeInfo* typeInfo) {
        reset();
        typeInfo_ = typeInfo;
        return &block_;
    }
    void reset() {
        if (block_) GiveBack(typeInfo_, std::exchange(block_, nullptr));
    }

private:
    ITypeInfo* typeInfo_ = nullptr;
    Block* block_ = nullptr;
};

namespace detail {
inline void releaseTypeAttr(ITypeInfo* typeInfo, TYPEATTR* block) { typeInfo->ReleaseTypeAttr(block); }
inline void releaseFuncDesc(ITypeInfo* typeInfo, FUNCDESC* block) { typeInfo->ReleaseFuncDesc(block); }
inline void releaseVarDesc(ITypeInfo* typeInfo, VARDESC* block) { typeInfo->ReleaseVarDesc(block); }
inline void freeNameString(BSTR name) { SysFreeString(name); }
}  // namespace detail

using TypeAttributes = TypeInfoBlock<TYPEATTR, detail::releaseTypeAttr>;
using FunctionDescription = TypeInfoBlock<FUNCDESC, detail::releaseFuncDesc>;
using VariableDescription = TypeInfoBlock<VARDESC, detail::releaseVarDesc>;
using NameString = runtime::UniqueHandle<BSTR, detail::freeNameString>;

}  // namespace reader
