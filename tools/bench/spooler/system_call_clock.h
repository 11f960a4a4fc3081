// The time that the driver's code spends in calls of the spooler, the registry and the ini files,
// kept apart from its own work.
//
// The core is linked into this program, so its calls go through the program's import slots;
// while a clock lives, the slots of those calls point at stand-ins that pass each call on and
// add up the time it took. Calls that the program makes itself go through the same slots.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "import_patch.h"

namespace kelm::bench {

class SystemCallClock {
public:
    SystemCallClock() {
        Patch<decltype(GetPrinterW), 0>("winspool.drv", "GetPrinterW");
        Patch<decltype(GetPrinterDataW), 1>("winspool.drv", "GetPrinterDataW");
        Patch<decltype(EnumPrinterDataExW), 2>("winspool.drv", "EnumPrinterDataExW");
        Patch<decltype(GetPrinterDriverW), 3>("winspool.drv", "GetPrinterDriverW");
        Patch<decltype(RegOpenKeyExW), 4>("advapi32.dll", "RegOpenKeyExW");
        Patch<decltype(RegQueryValueExW), 5>("advapi32.dll", "RegQueryValueExW");
        Patch<decltype(RegCloseKey), 6>("advapi32.dll", "RegCloseKey");
        Patch<decltype(GetPrivateProfileStringW), 7>("kernel32.dll", "GetPrivateProfileStringW");
        Patch<decltype(GetPrivateProfileIntW), 8>("kernel32.dll", "GetPrivateProfileIntW");
    }
    ~SystemCallClock() {
        while (!patches_.empty())
            patches_.pop_back();
    }
    SystemCallClock(const SystemCallClock&) = delete;
    SystemCallClock& operator=(const SystemCallClock&) = delete;

    // The seconds spent in the calls since the last reset, and how many calls there were.
    double Seconds() const { return spent_.count(); }
    std::size_t Calls() const { return calls_; }
    void Reset() {
        spent_ = {};
        calls_ = 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    template <class Signature, int Tag>
    struct TimedCall;

    template <class Result, class... Args, int Tag>
    struct TimedCall<Result(Args...), Tag> {
        static inline Result (*passOn)(Args...) = nullptr;
        static Result Call(Args... args) {
            const Clock::time_point start = Clock::now();
            const Result result = passOn(args...);
            spent_ += Clock::now() - start;
            ++calls_;
            return result;
        }
    };

    template <class Signature, int Tag>
    void Patch(std::string_view dll, std::string_view function) {
        using Timed = TimedCall<Signature, Tag>;
        patches_.push_back(
            std::make_unique<test::ImportPatch>(GetModuleHandleW(nullptr), dll, function, &Timed::Call));
        Timed::passOn = patches_.back()->template original<Signature>();
    }

    static inline std::chrono::duration<double> spent_{};
    static inline std::size_t calls_ = 0;
    std::vector<std::unique_ptr<test::ImportPatch>> patches_;
};

}  // namespace kelm::bench
