// A printer of a test's own on the system's spooler, using the driver of this build's package.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_folder.h"

namespace kelm::test {

// The name under which the tests install the driver.
inline constexpr wchar_t kTestDriverName[] = L"KELM Test Driver";

// The start of every test printer's name.
inline constexpr wchar_t kTestPrinterPrefix[] = L"KELM ";

// The files of the driver set in this build's package folder.
inline constexpr wchar_t kRenderingLibrary[] = L"TK2EE100.dll";
inline constexpr wchar_t kUiLibrary[] = L"TK2EE130.dll";
inline constexpr wchar_t kInterfaceLibrary[] = L"TK2EE140.dll";
inline constexpr wchar_t kDescriptionFile[] = L"TK2EM169.KMD";
// The INF in the package that installs the whole set; the tests install what it names.
inline constexpr wchar_t kDriverSetInf[] = L"KELM.inf";

// The full path of a file in this build's package folder.
std::wstring PackageFile(const wchar_t* name);

// The driver set as the package's INF installs it, file names without folders: the model's name,
// which is the name the INF installs the driver under, the files of its roles, and every file it
// copies (these and the dependent files).
struct DriverSet {
    std::wstring modelName;
    std::wstring driverFile;
    std::wstring configFile;
    std::wstring dataFile;
    std::wstring helpFile;
    std::vector<std::wstring> files;

    // The copied files that have none of the four roles, in the INF's order.
    std::vector<std::wstring> dependentFiles() const;
};

// Reads the package's INF: its first manufacturer, that manufacturer's first model (the models
// section decorated for this build's platform when there is one; a %key% name is looked up in
// [Strings]), and the model's install section. Empty when a part is missing.
std::optional<DriverSet> ReadPackageDriverSet();

// What a driver is added from. The spooler copies the files into its driver folder.
struct DriverFiles {
    std::wstring rendering;
    std::wstring ui;
    std::wstring description;
    std::wstring dependents;  // each name ended by a NUL and the list by one more; empty for none
};

// Adds the driver `name` at level 3, version 3, for the environment of this program's spooler,
// with RAW as its default data type: the rendering library as the driver, the user-interface
// library as the configuration file, the description as the data file, and the dependent files
// and the help file when given. True when it was added.
bool AddDriver(std::wstring name, DriverFiles files, std::wstring helpFile = {});

// Does to the new printer `name`, open as `printer`, what the spooler of Windows does once it has
// added a printer and Wine's does not: the printer event PRINTER_EVENT_INITIALIZE and the driver's
// default DEVMODE (CDM_DRIVER_DEFAULT), stored as the printer's default, both through the
// package's user-interface library. True when both succeeded.
bool SetUpAsSpooler(HANDLE printer, const std::wstring& name);

// Adds the printer `name` on `driver`, printing RAW data through WinPrint to the file `port`, opens
// it with PRINTER_ALL_ACCESS and, unless `bare`, sets it up as the spooler does (SetUpAsSpooler).
// Null when any of these fails; a printer added but not opened stays, one that was not set up is
// deleted.
HANDLE AddAndOpenPrinter(std::wstring name, std::wstring driver, std::wstring port, bool bare = false);

// Installs the driver from this build's package folder under `name`, once per process and name, at
// level 3 with the files of the package's INF in their roles (ReadPackageDriverSet), for the
// environment of this program's spooler. Processes of one run take turns, and an installation whose
// files already equal the package is kept. True when the driver is installed.
bool InstallTestDriver(std::wstring_view name = kTestDriverName);

// Whether the test driver is installed with files equal to the package's, so that installing it
// again keeps them as they are.
bool TestDriverIsCurrent();

// The names of the local printers. Other test programs add and delete printers meanwhile, and
// Wine's enumeration fails, or skips a printer, when another one goes while it runs: the names
// are enumerated until two enumerations in a row agree.
std::vector<std::wstring> LocalPrinterNames();

// The driver keeps sections under a printer's name in the settings files of the machine work
// folder (the model's settings ini, the stored lists) after the printer goes, as it must for a
// printer that is added again. Test printers each have a name of their own, so each would leave its
// sections behind, and every later write of those files, which rewrites them whole, would grow
// slower: a deleted test printer forgets them. Each file is changed under the lock that the driver
// takes to write it.
void ForgetPrinterSections(std::wstring_view name);

// Forgets the sections of every test printer that is not installed, left by programs that crashed
// or were killed.
void ForgetLeftoverPrinterSections();

struct TestPrinterOptions {
    std::wstring_view nameSuffix;  // appended to the unique name as it stands, e.g. L" [2nd floor]"
    // Set up as the spooler sets up a new printer (SetUpAsSpooler), with the driver set's lists and
    // defaults; without, the printer is as Wine's AddPrinterW leaves it.
    bool setUp = false;
};

// The options of a printer under the unique name that is set up as the spooler sets it up.
inline constexpr TestPrinterOptions kSetUpPrinter{.nameSuffix = {}, .setUp = true};

class TestPrinter {
public:
    // Adds a printer named kTestPrinterPrefix + UniqueTestName(hint) + the suffix, on the test driver,
    // printing to the file output.prn in a test folder of its own, set up as the spooler sets up a
    // new printer when the options ask for it.
    explicit TestPrinter(std::wstring_view hint = {}, TestPrinterOptions options = {});
    // Deletes the printer, its folder and its sections in the driver's settings files.
    ~TestPrinter();

    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    // Whether the printer was added and opened.
    bool ready() const { return handle_ != nullptr; }

    // The printer opened with PRINTER_ALL_ACCESS, or null.
    HANDLE handle() const { return handle_; }
    const std::wstring& name() const { return name_; }

    // The port: the file that a job on this printer is written to.
    const std::wstring& outputPath() const { return outputPath_; }
    const TestFolder& folder() const { return folder_; }

private:
    TestFolder folder_;
    std::wstring name_;
    std::wstring outputPath_;
    HANDLE handle_ = nullptr;
};

// The printer's DEVMODE as an application gets it: the size DocumentPropertiesW asks for, filled
// by its output buffer. Empty when either call fails.
std::vector<std::uint8_t> ApplicationDevmode(const TestPrinter& printer);

}  // namespace kelm::test
