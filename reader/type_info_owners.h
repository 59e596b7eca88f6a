// Owners for what the reader obtains from a type information: its attributes,
// a variable or function description, a name string. Each gives its thing
// back exactly once, when it goes out of scope or is reset.
#pragma once

#include <utility>

#include <windows.h>
#include <oaidl.h>

#include "runtime/owner.h"

namespace reader {

// What a COM call left in its out-parameter, as far as it is ours to give
// back. Any success code (S_OK, or S_FALSE from a careless object) hands out
// something real. A failure code hands out nothing by COM's rules: whatever
// such a call left there is not ours, and is never read, released or freed.
template <class T>
T* handedOut(HRESULT result, T* received) {
    return SUCCEEDED(result) ? received : nullptr;
}

// A block that a type information hands out and takes back through one of
// its own Release... methods. The type information is borrowed: it must
// outlive the block.
template <class Block, void (*GiveBack)(ITypeInfo*, Block*)>
class TypeInfoBlock {
public:
    TypeInfoBlock() = default;
    // Takes over `block`, which `typeInfo` handed out; null holds nothing.
    TypeInfoBlock(ITypeInfo* typeInfo, Block* block) : typeInfo_(typeInfo), block_(block) {}
    ~TypeInfoBlock() { reset(); }
    TypeInfoBlock(TypeInfoBlock&& other) noexcept
        : typeInfo_(other.typeInfo_), block_(std::exchange(other.block_, nullptr)) {}
    TypeInfoBlock& operator=(TypeInfoBlock&& other) noexcept {
        if (this != &other) {
            reset();
            typeInfo_ = other.typeInfo_;
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    TypeInfoBlock(const TypeInfoBlock&) = delete;
    TypeInfoBlock& operator=(const TypeInfoBlock&) = delete;

    const Block* get() const { return block_; }
    const Block* operator->() const { return block_; }
    explicit operator bool() const { return block_ != nullptr; }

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
