// The guards of function-local statics, in place of the C++ runtime's.
//
// The runtime of this toolchain serialises the first use of every such static with a lock of its
// own, made on the first use of any and never destroyed: each load of a library cost a handle
// that stayed behind when the library was freed. These guards need nothing but the guard's own
// eight bytes: the first byte says that the object is made (the compiler's inline check reads
// it), the second word that a thread is making it. A thread that finds another one making the
// object waits until it is made or the making was abandoned.
#include <windows.h>

#include <cxxabi.h>

namespace __cxxabiv1 {
namespace {

volatile LONG* Words(__guard* guard) { return reinterpret_cast<volatile LONG*>(guard); }

bool IsMade(__guard* guard) {
    // A read with a full barrier, so that the object's bytes are seen once the flag is.
    return InterlockedCompareExchange(&Words(guard)[0], 0, 0) != 0;
}

}  // namespace

extern "C" int __cxa_guard_acquire(__guard* guard) {
    for (;;) {
        if (IsMade(guard))
            return 0;
        if (InterlockedCompareExchange(&Words(guard)[1], 1, 0) == 0) {
            if (!IsMade(guard))
                return 1;
            InterlockedExchange(&Words(guard)[1], 0);
            return 0;
        }
        Sleep(0);
    }
}

extern "C" void __cxa_guard_release(__guard* guard) noexcept {
    InterlockedExchange(&Words(guard)[0], 1);
    InterlockedExchange(&Words(guard)[1], 0);
}

extern "C" void __cxa_guard_abort(__guard* guard) noexcept { InterlockedExchange(&Words(guard)[1], 0); }

}  // namespace __cxxabiv1
