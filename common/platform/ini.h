// The three wrappers through which every ini file of the driver is read and written. Each read
// and write holds the file's lock (IniAccessHold), so that a read sees a file either before or
// after another program's rewrite of it, never emptied between.
//
// Section names are sanitised first: '[' and ']' become ',' so that a printer name such as
// Office [2nd floor] can name its section (Office ,2nd floor,). A section name longer than 260
// characters, or an empty ini path, is refused: reads give their defaults, writes fail.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/driver_mutex.h"
#include "platform/ini_reads.h"

namespace kelm {

inline constexpr std::size_t kSectionChars = 261;  // the longest section name with its terminator

// GetPrivateProfileIntW on the sanitised section.
UINT ReadIniInt(std::wstring_view section, const wchar_t* key, INT defaultValue, std::wstring_view iniPath);

// GetPrivateProfileStringW on the sanitised section into `buffer`; the number of characters
// copied. A null key lists the section's keys. Refused input copies the default (cut to fit).
std::size_t ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                          std::span<wchar_t> buffer, std::wstring_view iniPath);

// The same, as a text of at most `capacity` - 1 characters.
std::wstring ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                           std::size_t capacity, std::wstring_view iniPath);

// WritePrivateProfileStringW on the sanitised section, then a flush of the system's profile
// cache so the file is written at once. A value ends at its first line break, so that no text
// can start a key or section of its own. A null value deletes the key, a null key the whole
// section. The result is that of the write.
bool WriteIniString(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                    std::wstring_view iniPath);

// True only when the system answers that the file which the profile calls would read for
// `iniPath` is not there (a path without a folder names a file of the Windows folder), or that it
// is a folder: every read of it then gives its default. A question the system cannot answer
// counts as a file that is there. A file found missing is asked for again only once its folder
// has been written.
bool IsIniFileMissing(std::wstring_view iniPath);

// Forgets the files found missing; when the library leaves the process.
void ForgetMissingIniFiles();

// The writes of one ini file by one piece of work on this thread, such as a save of an area's
// settings, which writes a key for each of hundreds of items: while the batch lives, its writes of
// that file share one hold of the file's lock, and the system's cache of the file is given back
// once, at the end, rather than after each write, which had the system read the whole file again
// for the next key. Each write still reaches the file at once. Writes of other files, and of the
// file on other threads, are as without a batch. Batches nest; an inner one of another file ends
// before the outer one is used again.
class IniWriteBatch {
public:
    explicit IniWriteBatch(std::wstring_view iniPath);
    ~IniWriteBatch();
    IniWriteBatch(const IniWriteBatch&) = delete;
    IniWriteBatch& operator=(const IniWriteBatch&) = delete;

    // Whether writes of `iniPath` belong to this batch.
    bool Covers(std::wstring_view iniPath) const;

private:
    std::wstring path_;
    IniAccessHold hold_;
    const IniWriteBatch* outer_;
};

// Before the file is rewritten by other means (read whole and replaced by a new file): when this
// thread's write batch of the file keeps the system's profile cache of it, the cache is given
// back, so that no later write of the batch starts from the file as it was. Otherwise nothing is
// asked of the system: each write through WriteIniString reached the file and gave the cache back
// at once, and the system reads a file anew that changed since it last read it; a give-back would
// only have it read and parse the whole file once more.
void GiveBackIniCacheBeforeRewrite(std::wstring_view iniPath);

// WriteIniString that leaves the file's last-write time as it was. A missing file is created.
bool WriteIniKeepingFileTime(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                             std::wstring_view iniPath);

// The reads of one ini file for one piece of work, such as a load of the stored settings: a read
// scope lives with them, so that each section is listed once, when its first key is read, and
// each key is answered from that listing as ReadIniString answers it. A write to the file shows
// in the reads after it.
class IniFileReads {
public:
    explicit IniFileReads(std::wstring_view iniPath) : path_(iniPath) {}

    const std::wstring& path() const { return path_; }

    std::wstring ReadString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                            std::size_t capacity) const {
        return ReadIniString(section, key, defaultValue, capacity, path_);
    }

private:
    IniReadScope scope_;
    std::wstring path_;
};

}  // namespace kelm
