// The Exc exports as another program calls them: printer-name exports, base and change blocks,
// option lists and value lists.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "fenced_bytes.h"
#include "interface_library.h"
#include "own_machine_folder.h"
#include "platform/text.h"
#include "settings/environment/work_folders.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr LONG kWideDevmodeSize = 1236;
constexpr LONG kAnsiDevmodeSize = kWideDevmodeSize - 64;

// A set-up printer whose name is longer than the ANSI DEVMODE's device name. Its stamps, which
// the watermark list counts and then lists, lie in a machine work folder of the program's own,
// where no other program adds one in between.
const TestPrinter& LongNamePrinter() {
    static const bool ownFolder =
        UseOwnMachineWorkFolder({GetModuleHandleW(nullptr), UiLibrary(), InterfaceLibrary()});
    REQUIRE(ownFolder);
    static const TestPrinter printer(L"exc",
                                     {.nameSuffix = L" with a name past thirty-two bytes", .setUp = true});
    return printer;
}

std::string AnsiName(const TestPrinter& printer) { return WideToAnsi(printer.name()); }

constexpr char kBase[] =
    "@PJL SET APLPAGESIZE = A4 \r\n"
    "@PJL SET APLPAGELAYOUT = PORTRAIT \r\n"
    "@PJL SET PAPER = SAME \r\n"
    "@PJL SET TRAY = ALL \r\n"
    "@PJL SET DUPLEX = OFF \r\n"
    "@PJL SET COLLATE = SORT \r\n";

// The bytes that a buffer-filling export hands out, after asking for the size.
template <class Call>
std::string Fetch(Call call) {
    LONG needed = -7;
    const LONG sized = call(0, nullptr, &needed);
    REQUIRE(sized == (needed == 0 ? KELM_EXC_DONE : KELM_EXC_MORE_DATA));
    std::string bytes(static_cast<std::size_t>(needed), '\x7f');
    LONG again = -7;
    REQUIRE(call(needed, bytes.data(), &again) == KELM_EXC_DONE);
    CHECK(again == needed);
    return bytes;
}

std::string Base(HKELMEXC handle) {
    return Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
        return Interface().getCommandBase(handle, size, buffer, needed);
    });
}

std::string Change(HKELMEXC handle) {
    return Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
        return Interface().getCommandChange(handle, size, buffer, needed);
    });
}

std::string Values(HKELMEXC handle, const char* command, LONG onlyAllowed) {
    return Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
        return Interface().getCommandValue(handle, command, onlyAllowed, size, buffer, needed);
    });
}

std::string Options(HKELMEXC handle, const char* command) {
    return Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
        return Interface().getPrinterOption(handle, command, size, buffer, needed);
    });
}

std::string Line(std::string_view name, std::string_view value) {
    return "@PJL SET " + std::string(name) + " = " + std::string(value) + " \r\n";
}

bool HasLine(const std::string& block, std::string_view name, std::string_view value) {
    return block.find(Line(name, value)) != std::string::npos;
}

bool Names(const std::string& block, std::string_view name) {
    return block.find("@PJL SET " + std::string(name) + " = ") != std::string::npos;
}

}  // namespace

TEST_CASE("The default ANSI DEVMODE: only the defaults are served, and exactly its bytes are written") {
    const TestPrinter& printer = LongNamePrinter();
    REQUIRE(printer.ready());
    const std::string name = AnsiName(printer);
    REQUIRE(name.size() >= 40);
    std::vector<std::uint8_t> large(4 * kWideDevmodeSize);
    auto* largeDevmode = reinterpret_cast<DEVMODEA*>(large.data());

    struct Case {
        const char* what;
        const char* name;
        LONG flags;
        LONG size;
        DEVMODEA* devmode;
        LONG result;
    };
    const Case cases[] = {
        {"flags 0", name.c_str(), 0, 4 * kWideDevmodeSize, largeDevmode, KELM_EXC_FAILED},
        {"flags 2", name.c_str(), 2, 4 * kWideDevmodeSize, largeDevmode, KELM_EXC_FAILED},
        {"flags 4", name.c_str(), 4, 4 * kWideDevmodeSize, largeDevmode, KELM_EXC_FAILED},
        {"no DEVMODE", name.c_str(), 1, 4 * kWideDevmodeSize, nullptr, KELM_EXC_MORE_DATA},
        {"a byte short", name.c_str(), 1, kAnsiDevmodeSize - 1, largeDevmode, KELM_EXC_MORE_DATA},
        {"no such printer", "KELM nobody has this printer", 1, 4 * kWideDevmodeSize, largeDevmode,
         KELM_EXC_FAILED},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        LONG needed = -7;
        CHECK(Interface().getDriverDevmode(c.name, c.flags, c.size, c.devmode, &needed) == c.result);
        CHECK(needed == kAnsiDevmodeSize);
    }
    LONG needed = -7;
    CHECK(Interface().getDriverDevmode(nullptr, 1, 4 * kWideDevmodeSize, largeDevmode, &needed) ==
          KELM_EXC_FAILED);
    CHECK(Interface().getDriverDevmode(name.c_str(), 1, 4 * kWideDevmodeSize, largeDevmode, nullptr) ==
          KELM_EXC_FAILED);

    FencedBytes fence;
    const std::span<std::uint8_t> buffer = fence.AtEnd(kAnsiDevmodeSize);
    REQUIRE(Interface().getDriverDevmode(name.c_str(), 1, kAnsiDevmodeSize,
                                         reinterpret_cast<DEVMODEA*>(buffer.data()),
                                         &needed) == KELM_EXC_DONE);
    CHECK(fence.OutsideIntact(buffer));
    const auto& devmode = *reinterpret_cast<const DEVMODEA*>(buffer.data());
    CHECK(devmode.dmSize == sizeof(DEVMODEA));
    CHECK(devmode.dmSize + devmode.dmDriverExtra == kAnsiDevmodeSize);
    CHECK(std::string(reinterpret_cast<const char*>(devmode.dmDeviceName)) ==
          name.substr(0, CCHDEVICENAME - 1));
    CHECK(devmode.dmFormName[CCHFORMNAME - 1] == 0);
    CHECK((devmode.dmFields & DM_PAPERSIZE) != 0);
}

TEST_CASE("The settings ini's path: the machine work folder and the printer's ini name") {
    const TestPrinter& printer = LongNamePrinter();
    REQUIRE(printer.ready());
    const std::string name = AnsiName(printer);
    wchar_t iniName[MAX_PATH] = {};
    DWORD type = 0;
    DWORD size = 0;
    REQUIRE(GetPrinterDataW(printer.handle(), const_cast<wchar_t*>(L"DriverIniFileName"), &type,
                            reinterpret_cast<BYTE*>(iniName), sizeof(iniName), &size) == ERROR_SUCCESS);
    const std::string expected =
        WideToAnsi(GetMachineWorkFolderOfPrinter(printer.handle()) + L"\\" + iniName);
    const std::string path = Fetch([&](LONG bufferSize, LPSTR buffer, LONG* needed) {
        return Interface().getIniFileName(name.c_str(), bufferSize, buffer, needed);
    });
    CHECK(path == expected + '\0');
    LONG needed = -7;
    std::string small(expected.size(), '\x7f');
    CHECK(Interface().getIniFileName(name.c_str(), static_cast<LONG>(small.size()), small.data(), &needed) ==
          KELM_EXC_MORE_DATA);
    CHECK(needed == static_cast<LONG>(expected.size() + 1));
    CHECK(small == std::string(expected.size(), '\x7f'));

    // A printer that never got its ini name has no path.
    const TestPrinter bare(L"exc no ini");
    REQUIRE(bare.ready());
    needed = -7;
    CHECK(Interface().getIniFileName(AnsiName(bare).c_str(), 0, nullptr, &needed) == KELM_EXC_FAILED);
    CHECK(needed == 0);
    CHECK(Interface().getIniFileName("KELM nobody has this printer", 0, nullptr, &needed) == KELM_EXC_FAILED);
}

TEST_CASE("A base: required lines, unknown lines and syntax errors") {
    const TestPrinter& printer = LongNamePrinter();
    REQUIRE(printer.ready());
    ScopedExclusive handle(AnsiName(printer).c_str());
    REQUIRE(handle);
    const std::string withoutTray =
        std::string(kBase).replace(std::string(kBase).find("@PJL SET TRAY"), Line("TRAY", "ALL").size(), "");
    struct Case {
        const char* what;
        std::string text;
        LONG result;
    };
    const Case cases[] = {
        {"no TRAY line", withoutTray, KELM_EXC_INCOMPLETE_BASE},
        {"empty text", "", KELM_EXC_INCOMPLETE_BASE},
        {"equals sign without blanks", std::string(kBase) + "@PJL SET COPIES=2 \r\n", KELM_EXC_FAILED},
        {"lower-case @pjl", "@pjl SET TRAY = ALL \r\n" + std::string(kBase), KELM_EXC_FAILED},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        LONG needed = -7;
        CHECK(Interface().setCommandBase(handle.get(), c.text.c_str(), &needed) == c.result);
        CHECK(needed == 0);
        CHECK(Base(handle.get()).empty());
    }
    LONG needed = -7;
    CHECK(Interface().setCommandBase(handle.get(), nullptr, &needed) == KELM_EXC_INCOMPLETE_BASE);
    CHECK(Interface().setCommandBase(nullptr, kBase, &needed) == KELM_EXC_FAILED);

    const std::string withUnknown = "\t @PJL SET NOSUCHCOMMAND = 1 \r\n" + std::string(kBase);
    const LONG result = Interface().setCommandBase(handle.get(), withUnknown.c_str(), &needed);
    REQUIRE(result >= KELM_EXC_DONE);
    const std::string base = Base(handle.get());
    CHECK_FALSE(Names(base, "NOSUCHCOMMAND"));
    for (const char* command : {"APLPAGESIZE", "APLPAGELAYOUT", "PAPER", "TRAY", "DUPLEX", "COLLATE"}) {
        CAPTURE(command);
        CHECK(Names(base, command));
    }
    CHECK(base.back() == '\0');
    CHECK(base.find("APLPAGESIZE") < base.find("TRAY"));
}

TEST_CASE("Updates: only commands of the base, the change block read once") {
    const TestPrinter& printer = LongNamePrinter();
    REQUIRE(printer.ready());
    ScopedExclusive handle(AnsiName(printer).c_str());
    REQUIRE(handle);
    LONG needed = -7;
    REQUIRE(Interface().setCommandBase(handle.get(), kBase, &needed) >= KELM_EXC_DONE);
    Change(handle.get());

    const char notInBase[] = "@PJL SET MEDIATYPE = THICK \r\n";
    CHECK(Interface().updateCommand(handle.get(), notInBase, &needed) == KELM_EXC_DONE);
    CHECK(needed == 0);
    CHECK(Change(handle.get()).empty());
    CHECK_FALSE(Names(Base(handle.get()), "MEDIATYPE"));
    CHECK(Interface().updateCommand(handle.get(), "@PJL SET TRAY=ALL \r\n", &needed) == KELM_EXC_FAILED);
    needed = -7;
    CHECK(Interface().updateCommand(handle.get(), nullptr, &needed) == KELM_EXC_DONE);
    CHECK(needed == -7);
    CHECK(Interface().updateCommand(nullptr, notInBase, &needed) == KELM_EXC_FAILED);

    // COLLATE OFF switches sorting off; the base then reads OFF.
    Interface().updateCommand(handle.get(), Line("COLLATE", "OFF").c_str(), &needed);
    const std::string base = Base(handle.get());
    CHECK(HasLine(base, "COLLATE", "OFF"));
    Change(handle.get());
    CHECK(Change(handle.get()).empty());
    Interface().updateCommand(handle.get(), Line("COLLATE", "SORT").c_str(), &needed);
    CHECK(HasLine(Base(handle.get()), "COLLATE", "SORT"));

    // A keyword that the row does not have sets nothing.
    CHECK(Interface().updateCommand(handle.get(), Line("DUPLEX", "SIDEWAYS").c_str(), &needed) ==
          KELM_EXC_CHANGED);
    CHECK(HasLine(Change(handle.get()), "DUPLEX", "OFF"));
    CHECK(HasLine(Base(handle.get()), "DUPLEX", "OFF"));
}

TEST_CASE("Option and value lists") {
    const TestPrinter& printer = LongNamePrinter();
    REQUIRE(printer.ready());
    ScopedExclusive handle(AnsiName(printer).c_str());
    REQUIRE(handle);
    struct Case {
        const char* command;
        std::string options;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"COPIES", ""},
        {"NOSUCHCOMMAND", ""},
        {"DUPLEX", "ON\0OFF\0\0"s},
        {"COLLATE", "SORT\0ROTATEALL\0OFF\0\0"s},
    };
    for (const Case& c : cases) {
        CAPTURE(c.command);
        CHECK(Options(handle.get(), c.command) == c.options);
    }
    CHECK(Options(handle.get(), "TRAY").rfind("ALL\0TRAY1\0TRAY2\0TRAY3\0"s, 0) == 0);
    LONG needed = -7;
    CHECK(Interface().getPrinterOption(nullptr, "TRAY", 0, nullptr, &needed) == KELM_EXC_FAILED);
    CHECK(needed == -7);

    CHECK(Values(handle.get(), "DUPLEX", 0) == "ON\0OFF\0\0"s);
    CHECK(Values(handle.get(), "FORCEFEED", 0) == "SEF\0LEF\0ALL\0\0"s);
    CHECK(Values(handle.get(), "APLPAGESIZE", 0).rfind("A3\0A4\0A5\0"s, 0) == 0);
    CHECK(Values(handle.get(), "COPIES", 0) ==
          "1\0"
          "999\0"
          "1\0\0"s);
    CHECK(Values(handle.get(), "TRAYPAPER1", 0).empty());
    // Without a base no command is present, so nothing is allowed.
    CHECK(Values(handle.get(), "DUPLEX", 1).empty());

    REQUIRE(Interface().setCommandBase(handle.get(), kBase, &needed) >= KELM_EXC_DONE);
    const std::string duplex = Values(handle.get(), "DUPLEX", 1);
    CHECK(duplex.find("OFF\0"s) != std::string::npos);
    CHECK(Values(handle.get(), "COPIES", 1).empty());
    CHECK(Values(handle.get(), "FORCEFEED", 1).empty());
}

TEST_CASE("Device values and the watermark list") {
    const TestPrinter& printer = LongNamePrinter();
    REQUIRE(printer.ready());
    ScopedExclusive handle(AnsiName(printer).c_str());
    REQUIRE(handle);
    auto value = [&](const char* command) {
        return Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
            return Interface().getPrinterValue(handle.get(), command, size, buffer, needed);
        });
    };
    using namespace std::string_literals;
    CHECK(value("TRAYPAPERORIENT1") == "PORTRAIT\0"s);
    CHECK(value("DUPLEX").empty());
    CHECK(value("NOSUCHCOMMAND").empty());
    CHECK_FALSE(value("MEMORYSIZE").empty());
    // The set-up gives the printer the install list's text stamps.
    const std::string textStamps = Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
        return Interface().getWaterMarkList(handle.get(), KELM_EXC_TEXT_WATERMARKS, size, buffer, needed);
    });
    CHECK_FALSE(textStamps.empty());

    const TestPrinter bare(L"exc bare");
    REQUIRE(bare.ready());
    ScopedExclusive bareHandle(AnsiName(bare).c_str());
    REQUIRE(bareHandle);
    // The stamps are one list for every printer of the machine, so a printer without set-up lists
    // them too; each kind's list is handed out whole once its size is known.
    for (LONG kind : {KELM_EXC_TEXT_WATERMARKS, KELM_EXC_IMAGE_WATERMARKS}) {
        Fetch([&](LONG size, LPSTR buffer, LONG* needed) {
            return Interface().getWaterMarkList(bareHandle.get(), kind, size, buffer, needed);
        });
    }
    LONG needed = -7;
    CHECK(Interface().getWaterMarkList(nullptr, 0, 0, nullptr, &needed) == KELM_EXC_FAILED);
    CHECK(Interface().getExclusive("KELM nobody has this printer") == nullptr);
    Interface().freeExclusive(nullptr);
}

}  // namespace kelm::test
