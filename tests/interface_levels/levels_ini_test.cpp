// The interface level that the driver ini in the driver's folder grants. Every printer of the
// driver reads that one file, so the program runs alone and puts the file back.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "interface_library.h"
#include "platform/text.h"
#include "test_printer.h"

namespace kelm {
namespace {

using test::Interface;

constexpr wchar_t kDriverIniName[] = L"TK2ET170.ini";
constexpr wchar_t kLevelSection[] = L"KELMAPI";
constexpr wchar_t kLevelKey[] = L"KELMAPIVer";

std::wstring DriverIniPath(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<std::uint8_t> block(needed);
    if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 2, block.data(), needed, &needed))
        return {};
    const std::wstring driverPath = reinterpret_cast<DRIVER_INFO_2W*>(block.data())->pDriverPath;
    return driverPath.substr(0, driverPath.rfind(L'\\') + 1) + kDriverIniName;
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The driver ini's bytes as they were, put back when the scope ends.
class KeptFile {
public:
    explicit KeptFile(std::wstring path) : path_(std::move(path)), bytes_(ReadBytes(path_)) {}
    ~KeptFile() {
        std::ofstream(path_.c_str(), std::ios::binary | std::ios::trunc) << bytes_;
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
    }

private:
    std::wstring path_;
    std::string bytes_;
};

// The level key written, or the whole section deleted for null.
void WriteLevel(const std::wstring& path, const wchar_t* level) {
    WritePrivateProfileStringW(kLevelSection, level != nullptr ? kLevelKey : nullptr, level, path.c_str());
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

constexpr std::size_t kLongBitmapBytes = 64;

TEST_CASE("the driver ini grants the level, and the program may only lower it") {
    test::TestPrinter printer(L"inilevel", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::wstring path = DriverIniPath(printer.handle());
    REQUIRE(!path.empty());
    KeptFile kept(path);
    const std::string name = WideToAnsi(printer.name());

    struct Case {
        const wchar_t* written;  // null: no section
        LONG level;
        DWORD asked;          // KELMDrvInit after the enable
        INT_PTR bitmapBytes;  // the supported-status bitmap
        bool rangeStatus;     // status 36, which levels from 4 have
    };
    for (const Case& c :
         {Case{nullptr, 3, 10, 32, false}, Case{L"25", 10, 10, 64, true}, Case{L"4", 4, 6, 32, true},
          Case{L"6", 6, 6, 64, true}, Case{L"-1", 3, 10, 32, false}, Case{L"-5", 0, 10, 32, false}}) {
        CAPTURE(c.level);
        WriteLevel(path, c.written);
        CHECK(Interface().checkApiVer(name.c_str()) == c.level);
        test::ScopedDriverContext context(name.c_str(), c.asked);
        REQUIRE(context);
        std::array<std::uint8_t, kLongBitmapBytes> bitmap{};
        CHECK(Interface().getCaps(context.get(), KELM_CAPS_STATUS_BITMAP, bitmap.data()) == c.bitmapBytes);
        constexpr std::uint32_t kStatus36 = KELM_STATUS_RESERVED_36 - 1;
        CHECK(((bitmap[kStatus36 / 8] & (0x80u >> (kStatus36 % 8))) != 0) == c.rangeStatus);
    }
}

TEST_CASE("level 0 supports no identifier") {
    test::TestPrinter printer(L"inizero", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::wstring path = DriverIniPath(printer.handle());
    REQUIRE(!path.empty());
    KeptFile kept(path);
    const std::string name = WideToAnsi(printer.name());
    WriteLevel(path, L"0");
    CHECK(Interface().checkApiVer(name.c_str()) == 0);
    test::ScopedDriverContext context(name.c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    std::array<std::uint8_t, kLongBitmapBytes> bitmap{};
    bitmap.fill(0xff);
    CHECK(Interface().getCaps(context.get(), KELM_CAPS_STATUS_BITMAP, bitmap.data()) == 32);
    CHECK(std::all_of(bitmap.begin(), bitmap.begin() + 32, [](std::uint8_t byte) { return byte == 0; }));
    KELM_STATUS_VALUE record{};
    CHECK(Interface().getStatus(context.get(), KELM_STATUS_ORIENTATION, &record, 0) == KELM_FAILED);
    CHECK(Interface().getCaps(context.get(), KELM_CAP_LANDSCAPE, nullptr) == 0);
}

}  // namespace
}  // namespace kelm
