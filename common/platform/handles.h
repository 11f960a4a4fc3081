// Owners of system handles and a scope guard.
//
// Every handle the driver opens has exactly one owner. Closing keeps the thread's last error, so
// an owner that goes out of scope never hides the error of the call that failed before it.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <utility>

#include "platform/spooler.h"

namespace kelm {

template <class Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type value) : value_(value) {}
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Type get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::Invalid(); }

    // Address for an out argument of a system call; closes what was held first.
    Type* put() {
        reset();
        return &value_;
    }

    Type release() { return std::exchange(value_, Traits::Invalid()); }

    // Closes the held handle (keeping the last error) and takes the new one.
    void reset(Type value = Traits::Invalid()) {
        Type old = std::exchange(value_, value);
        if (old != Traits::Invalid()) {
            DWORD lastError = GetLastError();
            Traits::Close(old);
            SetLastError(lastError);
        }
    }

private:
    Type value_ = Traits::Invalid();
};

struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type value) { CloseHandle(value); }
};

struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type value) { CloseHandle(value); }
};

struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type value) { FindClose(value); }
};

struct RegistryKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type value) { RegCloseKey(value); }
};

struct ModuleTraits {
    using Type = HMODULE;
    static Type Invalid() { return nullptr; }
    static void Close(Type value) { FreeLibrary(value); }
};

struct PrinterTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type value) {
        ForgetSpoolerReads();
        ClosePrinter(value);
    }
};

struct SidTraits {
    using Type = PSID;
    static Type Invalid() { return nullptr; }
    static void Close(Type value) { FreeSid(value); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;  // process, thread, token, mutex
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;      // CreateFileW
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;      // FindFirstFileW
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;
using UniqueLibrary = UniqueHandle<ModuleTraits>;   // LoadLibraryW
using UniquePrinter = UniqueHandle<PrinterTraits>;  // OpenPrinterW
using UniqueSid = UniqueHandle<SidTraits>;          // AllocateAndInitializeSid

// Runs a function when the scope ends, unless dismissed.
template <class Function>
class ScopeExit {
public:
    explicit ScopeExit(Function function) : function_(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (active_)
            function_();
    }
    void Dismiss() { active_ = false; }

private:
    Function function_;
    bool active_ = true;
};

}  // namespace kelm
