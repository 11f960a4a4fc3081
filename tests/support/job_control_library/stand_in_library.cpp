// A stand-in for the driver set's job-control library: it grants the interface versions the test
// chooses, keeps one text a data kind (a set stores it, a get gives it back), answers with the
// statuses the test chooses and records every call.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "job_control_stand_in_state.h"
#include "kelm/job_control_interface.h"

namespace {

using namespace kelm;
using namespace kelm::test::job_control;

State gState;
int gContextMark;  // its address is the one context the library opens

Call& Record(std::uint32_t slot, std::uint32_t data = 0) {
    static Call overflow;
    Call& call = gState.callCount < kMaxCalls ? gState.calls[gState.callCount] : overflow;
    ++gState.callCount;
    call = Call{};
    call.slot = slot;
    call.data = data;
    return call;
}

template <std::size_t Chars>
void CopyText(wchar_t (&target)[Chars], const wchar_t* text, std::size_t maxChars = Chars) {
    std::fill(std::begin(target), std::end(target), L'\0');
    if (text == nullptr)
        return;
    for (std::size_t i = 0; i + 1 < Chars && i < maxChars && text[i] != L'\0'; ++i)
        target[i] = text[i];
}

Datum* FindDatum(std::uint32_t data) {
    for (Datum& datum : gState.data) {
        if (datum.data == data)
            return &datum;
    }
    return nullptr;
}

Datum* FindOrAddDatum(std::uint32_t data) {
    if (Datum* datum = FindDatum(data))
        return datum;
    if (Datum* free = FindDatum(0)) {
        *free = Datum{};
        free->data = data;
        return free;
    }
    return nullptr;
}

DWORD Answer(const Datum* datum, std::uint32_t forced, void* buffer, DWORD size, DWORD* needed) {
    if (needed != nullptr)
        *needed = 0;
    if (datum == nullptr || !datum->held)
        return kJobControlNoValue;
    const DWORD bytes = static_cast<DWORD>((std::wcslen(datum->text) + 1) * sizeof(wchar_t));
    if (needed != nullptr)
        *needed = bytes;
    if (forced != 0)
        return forced;
    if (buffer == nullptr)
        return 0;
    if (size < bytes)
        return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(buffer, datum->text, bytes);
    return 0;
}

DWORD WINAPI AnnouncePrinter(const wchar_t* printerName) {
    CopyText(Record(Slot::Announce).text, printerName);
    return 0;
}

DWORD WINAPI Open(const wchar_t* printerName, JobControlContext* context) {
    CopyText(Record(Slot::Open).text, printerName);
    if (gState.openStatus != 0)
        return gState.openStatus;
    *context = &gContextMark;
    return 0;
}

DWORD WINAPI Close(JobControlContext) {
    Record(Slot::Close);
    return 0;
}

DWORD WINAPI DataFlags(JobControlContext, DWORD data, DWORD* flags) {
    Record(Slot::DataFlags, data);
    const Datum* datum = FindDatum(data);
    *flags = datum != nullptr && datum->held ? kJobControlHoldsData : 0;
    return datum != nullptr ? datum->flagsStatus : 0;
}

DWORD WINAPI Get(JobControlContext, DWORD data, DWORD form, void* buffer, DWORD size, DWORD* needed) {
    Call& call = Record(Slot::Get, data);
    call.form = form;
    call.size = size;
    call.withBuffer = buffer != nullptr;
    const Datum* datum = FindDatum(data);
    return Answer(datum, datum != nullptr ? datum->getStatus : 0, buffer, size, needed);
}

DWORD WINAPI GetForUser(JobControlContext, DWORD data, DWORD form, const wchar_t* userName, void* buffer,
                        DWORD size, DWORD* needed) {
    Call& call = Record(Slot::GetForUser, data);
    call.form = form;
    call.size = size;
    call.withBuffer = buffer != nullptr;
    CopyText(call.user, userName);
    const Datum* datum = FindDatum(data);
    return Answer(datum, datum != nullptr ? datum->getForUserStatus : 0, buffer, size, needed);
}

DWORD WINAPI Set(JobControlContext, DWORD data, DWORD form, const void* value, DWORD size) {
    Call& call = Record(Slot::Set, data);
    call.form = form;
    call.size = size;
    Datum* datum = FindOrAddDatum(data);
    if (form == JobControlForm::Number && size == sizeof(DWORD)) {
        std::memcpy(&call.number, value, sizeof(DWORD));
        if (datum != nullptr)
            datum->number = call.number;
        return 0;
    }
    const auto* text = static_cast<const wchar_t*>(value);
    CopyText(call.text, text, size / sizeof(wchar_t));
    if (datum != nullptr) {
        CopyText(datum->text, text, size / sizeof(wchar_t));
        datum->held = true;
    }
    return 0;
}

DWORD WINAPI Notify(JobControlContext, DWORD code) {
    Record(Slot::Notify).form = code;
    return 0;
}

DWORD WINAPI NotifyWithLanguage(JobControlContext, DWORD code, const JobControlLanguage* language) {
    Call& call = Record(Slot::NotifyWithLanguage);
    call.form = code;
    call.languageSize = language->size;
    call.primaryLanguage = language->primaryLanguage;
    call.subLanguage = language->subLanguage;
    return 0;
}

JobControlInterface gInterface = {
    .announcePrinter = AnnouncePrinter,
    .unused1 = nullptr,
    .open = Open,
    .close = Close,
    .dataFlags = DataFlags,
    .get = Get,
    .set = Set,
    .notify = Notify,
    .notifyWithLanguage = NotifyWithLanguage,
    .unused9 = nullptr,
    .getForUser = GetForUser,
};

}  // namespace

extern "C" DWORD WINAPI JCGetInterface(DWORD version, JobControlInterface** table) {
    Record(Slot::GetInterface, version);
    *table = nullptr;
    for (const std::uint32_t granted : gState.versions) {
        if (granted != 0 && granted == version) {
            *table = &gInterface;
            ++gState.interfacesOut;
            return 0;
        }
    }
    return kJobControlNotSupported;
}

extern "C" DWORD WINAPI JCDisposeInterface(JobControlInterface*) {
    Record(Slot::DisposeInterface);
    --gState.interfacesOut;
    return 0;
}

extern "C" State* WINAPI JCStandInState() { return &gState; }
