// One owning type per kind of handle: whatever is obtained is given back
// exactly once, on every path, in reverse order of obtaining.
#pragma once

#include <utility>

namespace runtime {

// Owns a handle of type T that is given back by calling Close(handle).
// A handle equal to T{} is empty and is not closed.
template <class T, auto Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, T{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, T{}));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T get() const { return handle_; }
    explicit operator bool() const { return handle_ != T{}; }

    // Gives back the current handle, then takes ownership of `handle`.
    void reset(T handle = T{}) {
        if (handle_ != T{}) Close(handle_);
        handle_ = handle;
    }
    // The address to receive a new handle into; gives back the current one first.
    T* put() {
        reset();
        return &handle_;
    }
    T release() { return std::exchange(handle_, T{}); }

private:
    T handle_{};
};

// Owns one reference to a COM interface.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference that the caller already holds (no AddRef).
    explicit ComPtr(Interface* pointer) : pointer_(pointer) {}
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    void reset(Interface* pointer = nullptr) {
        if (pointer_) pointer_->Release();
        pointer_ = pointer;
    }
    Interface** put() {
        reset();
        return &pointer_;
    }
    Interface* detach() { return std::exchange(pointer_, nullptr); }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace runtime
