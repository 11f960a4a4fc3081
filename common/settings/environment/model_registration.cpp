#include "settings/environment/model_registration.h"

#include <windows.h>

#include <array>

#include "platform/handles.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"

namespace kelm {

namespace {

constexpr wchar_t kModelDatabaseIni[] = L"tvkdb.ini";
constexpr wchar_t kInstallerLoadLibraryKey[] = L"LoadDll32";
constexpr wchar_t kInstallerVersionKey[] = L"Version32";
constexpr wchar_t kDatabaseLoadLibraryKey[] = L"LoadDll";
constexpr wchar_t kDatabaseDataLibraryKey[] = L"ResDll";
constexpr wchar_t kDatabaseVersionKey[] = L"Version";
constexpr wchar_t kExpandSection[] = L"Expand File";
constexpr wchar_t kSystemProgramCountKey[] = L"SystemDirfiles";
constexpr wchar_t kDriverProgramCountKey[] = L"DriverDirfiles";
constexpr std::wstring_view kSystemProgramKey = L"SystemDir";  // numbered from 1
constexpr std::wstring_view kDriverProgramKey = L"DriverDir";

std::wstring ModelSection(PrinterContext& context) {
    return std::wstring(SkipLeadingSpaces(GetModelName(context)));
}

// Starts the program hidden and waits until it has ended; a program that cannot start is skipped.
void RunHidden(const std::wstring& program, const std::wstring& currentFolder) {
    if (program.empty())
        return;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    std::array<wchar_t, 1> commandLine{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &started))
        return;
    UniqueKernelHandle process(started.hProcess);
    UniqueKernelHandle thread(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
}

void RunNumberedPrograms(std::wstring_view keyStem, int count, const std::wstring& installList,
                         const std::wstring& driverFolder, const std::wstring& currentFolder) {
    for (int number = 1; number <= count; ++number) {
        std::wstring key = std::wstring(keyStem) + std::to_wstring(number);
        std::wstring value = ReadIniString(kExpandSection, key.c_str(), L"", kPathChars, installList);
        if (!value.empty())
            RunHidden(AppendToFolder(driverFolder, value), currentFolder);
    }
}

}  // namespace

std::optional<ModelInstallerEntries> ReadModelInstallerEntries(PrinterContext& context) {
    std::wstring model = ModelSection(context);
    if (model.empty())
        return std::nullopt;
    const std::wstring& installerIni = GetInstallerIniPath(context);
    return ModelInstallerEntries{
        ReadIniString(model, kInstallerLoadLibraryKey, L"", kPathChars, installerIni),
        ReadIniString(model, kInstallerVersionKey, L"", kPathChars, installerIni),
    };
}

bool RegisterModelInDatabaseIni(PrinterContext& context) {
    std::wstring model = ModelSection(context);
    if (model.empty())
        return false;
    const wchar_t* dataLibrary = context.model.dataLibraryName;
    if (dataLibrary == nullptr || dataLibrary[0] == L'\0')
        return true;
    ModelInstallerEntries entries = ReadModelInstallerEntries(context).value_or(ModelInstallerEntries{});
    std::wstring database = MakeWindowsFilePath(kModelDatabaseIni);
    if (!entries.loadLibrary.empty())
        WriteIniString(model, kDatabaseLoadLibraryKey, entries.loadLibrary.c_str(), database);
    WriteIniString(model, kDatabaseDataLibraryKey, dataLibrary, database);
    if (!entries.version.empty())
        WriteIniString(model, kDatabaseVersionKey, entries.version.c_str(), database);
    return true;
}

void RunInstallerPrograms(PrinterContext& context) {
    std::wstring installList = GetInstallListPath(context);
    auto systemCount = static_cast<int>(ReadIniInt(kExpandSection, kSystemProgramCountKey, 0, installList));
    auto driverCount = static_cast<int>(ReadIniInt(kExpandSection, kDriverProgramCountKey, 0, installList));
    if (systemCount == 0 && driverCount == 0)
        return;
    std::wstring driverFolder = GetDriverDirectory(context);
    RunNumberedPrograms(kSystemProgramKey, systemCount, installList, driverFolder, GetSystemFolder());
    RunNumberedPrograms(kDriverProgramKey, driverCount, installList, driverFolder, driverFolder);
}

}  // namespace kelm
