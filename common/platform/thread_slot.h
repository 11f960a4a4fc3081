// A value of each thread, kept in a slot of the system's thread-local storage that the library
// takes when it loads and gives back when it is freed.
//
// The toolchain's thread_local takes such a slot on first use and never gives it back, so a host
// that loads and frees a library for each call runs out of the process's slots (1088) and then
// fails. Declare a ThreadSlot as a static object of the library instead.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>

namespace kelm {

// T fits in a pointer and is copied as bytes. Every thread starts with T{}. Reading and writing
// keep the thread's last error. When the process has no slot left, the value reads T{} and a
// write is lost.
template <typename T>
requires(sizeof(T) <= sizeof(void*) && std::is_trivially_copyable_v<T>) class ThreadSlot {
public:
    ThreadSlot() : index_(TlsAlloc()) {}
    ~ThreadSlot() {
        if (index_ != TLS_OUT_OF_INDEXES)
            TlsFree(index_);
    }
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    T get() const {
        if (index_ == TLS_OUT_OF_INDEXES)
            return T{};
        // TlsGetValue clears the last error when it succeeds.
        const DWORD lastError = GetLastError();
        const auto stored = reinterpret_cast<std::uintptr_t>(TlsGetValue(index_));
        SetLastError(lastError);
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(stored);
        else
            return static_cast<T>(stored);
    }

    void set(T value) {
        if (index_ == TLS_OUT_OF_INDEXES)
            return;
        const DWORD lastError = GetLastError();
        if constexpr (std::is_pointer_v<T>)
            TlsSetValue(index_, const_cast<void*>(static_cast<const void*>(value)));
        else
            TlsSetValue(index_, reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)));
        SetLastError(lastError);
    }

private:
    DWORD index_;
};

}  // namespace kelm
