/*
 * Drives a printer driver through its entry table in the order GDI would, and wraps that in a
 * spooler job. Enable builds a self-contained Device and Disable takes one down, which lets Reset
 * hold two at once. Drawing either goes straight to the driver or collects in page_ until SendPage
 * replays it band by band. The calls build on each other: a document is started, then each page is
 * started, drawn and sent, then the document is ended. While a document is announced, a
 * thread-local pointer and a shared import patch lead the user-interface library's escapes back to
 * the device.
 */
#include "engine_device.h"

#include <winspool.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine_lock.h"
#include "engine_surfaces.h"
#include "import_patch.h"
#include "palette_colours.h"
#include "scene_driver.h"
#include "service_functions.h"
#include "ui_library.h"

namespace kelm::test::engine {
namespace {

constexpr LONG kLastBand = -1;  // the origin DrvNextBand reports after the last band

// The PFN_ types are already pointers to functions; Entry is given the bare function type.
template <typename Pfn>
using EntryOf = std::remove_pointer_t<Pfn>;

// What GDI's DC keeps of the default palette when the driver gave none.
const EnginePalette& PaletteOf(const DEVINFO& info) {
    // Static because the function returns a reference, which would dangle with a plain local.
    static const EnginePalette kBgr{PAL_BGR, {}, 0, 0, 0};
    const EnginePalette* palette = FindPalette(info.hpalDefault);
    return palette != nullptr ? *palette : kBgr;
}

constexpr int kStartDocEvent = 5;  // DOCUMENTEVENT_STARTDOC

// The device whose document the user-interface library is being told of on this thread; its
// escapes reach the rendering library through the device.
thread_local EngineDevice* gAnnouncedDevice = nullptr;

// The device's own address serves as the DC handle. GDI knows no such DC; it has meaning only for
// the comparison in RouteEscape.
HDC DeviceContextOf(const EngineDevice* device) {
    return reinterpret_cast<HDC>(const_cast<EngineDevice*>(device));
}

// Takes the place of ExtEscape, so the signature and calling convention must stay identical to it.
int WINAPI RouteEscape(HDC dc, int code, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
    // The patch is seen by every thread of the process, so a call from a thread that announces
    // nothing, or for another DC, is refused here. Negative sizes are refused because the casts
    // below would turn -1 into 4294967295.
    if (gAnnouncedDevice == nullptr || dc != DeviceContextOf(gAnnouncedDevice) || inputSize < 0 ||
        outputSize < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<int>(gAnnouncedDevice->Escape(static_cast<ULONG>(code), static_cast<ULONG>(inputSize),
                                                     input, static_cast<ULONG>(outputSize), output));
}

// The user-interface library's ExtEscape leads to RouteEscape while any thread announces a
// document: the first announcement patches the slot and the last one to end puts it back, so
// that documents announced on several threads at once share one patch.
class EscapeRoute {
public:
    explicit EscapeRoute(HMODULE library) {
        const EngineLock lock;
        // With two overlapping routes the count goes 0, 1, 2, 1, 0: the patch is made at the first
        // step and removed at the last. The lock covers count and patch together, so neither is
        // seen without the other.
        if (users_++ == 0)
            patch_ = std::make_unique<ImportPatch>(library, "gdi32.dll", "ExtEscape", &RouteEscape);
    }
    ~EscapeRoute() {
        const EngineLock lock;
        if (--users_ == 0)
            patch_.reset();
    }
    // A copy would lower the count at its end without having raised it.
    EscapeRoute(const EscapeRoute&) = delete;
    EscapeRoute& operator=(const EscapeRoute&) = delete;

private:
    static inline int users_ = 0;
    static inline std::unique_ptr<ImportPatch> patch_;
};

}  // namespace

EngineDevice::EngineDevice(RenderingLibrary& library, HANDLE printer, DeviceOptions options)
    : library_(library), printer_(printer), options_(std::move(options)) {
    device_ = Enable(options_.devmode);
}

EngineDevice::~EngineDevice() {
    // The document is ended first, because DrvEndDoc needs the surface that Disable takes away.
    if (documentOpen_)
        EndDoc(ED_ABORTDOC);
    Disable(device_);
}

// Returns whatever was reached: a failure leaves the later members null, and ready() and Disable
// go by those nulls. It leaves device_ alone, so Reset can call it while the old device lives.
EngineDevice::Device EngineDevice::Enable(const DEVMODEW* devmode) {
    Device device;
    auto* enablePdev = library_.Entry<EntryOf<PFN_DrvEnablePDEV>>(INDEX_DrvEnablePDEV);
    auto* completePdev = library_.Entry<EntryOf<PFN_DrvCompletePDEV>>(INDEX_DrvCompletePDEV);
    auto* enableSurface = library_.Entry<EntryOf<PFN_DrvEnableSurface>>(INDEX_DrvEnableSurface);
    if (!library_.ready() || enablePdev == nullptr || completePdev == nullptr || enableSurface == nullptr)
        return device;
    HSURF patterns[HS_DDI_MAX] = {};
    std::wstring name = options_.deviceName;
    device.engineDevice = NewDeviceHandle();
    // The sizes in the options can shrink the room offered to the driver but not exceed the real
    // structures; bytes the driver leaves unwritten stay zero from the initialisers of Device.
    device.driverDevice =
        enablePdev(const_cast<DEVMODEW*>(devmode), nullptr, HS_DDI_MAX, patterns,
                   std::min<ULONG>(options_.gdiInfoSize, sizeof device.gdiInfo), &device.gdiInfo,
                   std::min<ULONG>(options_.devInfoSize, sizeof device.devInfo), &device.devInfo,
                   device.engineDevice, name.empty() ? nullptr : name.data(), printer_);
    if (device.driverDevice == nullptr)
        return device;
    // Ties the engine handle to the driver's device before the driver is called again for
    // completion and for the surface.
    AttachDevice(device.engineDevice, device.driverDevice);
    completePdev(device.driverDevice, device.engineDevice);
    device.surfaceHandle = enableSurface(device.driverDevice);
    if (device.surfaceHandle != nullptr)
        device.surface = services::EngLockSurface(device.surfaceHandle);
    return device;
}

// Undoes Enable in reverse order, skipping what was not reached, so a half-enabled device can be
// passed too. The final reset to an empty Device makes a second call do nothing.
void EngineDevice::Disable(Device& device) {
    if (device.surface != nullptr)
        services::EngUnlockSurface(device.surface);
    if (device.surfaceHandle != nullptr) {
        if (auto* disableSurface = library_.Entry<EntryOf<PFN_DrvDisableSurface>>(INDEX_DrvDisableSurface))
            disableSurface(device.driverDevice);
    }
    if (device.driverDevice != nullptr) {
        if (auto* disablePdev = library_.Entry<EntryOf<PFN_DrvDisablePDEV>>(INDEX_DrvDisablePDEV))
            disablePdev(device.driverDevice);
    }
    if (device.engineDevice != nullptr)
        DetachDevice(device.engineDevice);
    device = Device{};
}

bool EngineDevice::rasterMode() const {
    const EngineSurface* surface = FindSurface(device_.surface);
    return surface != nullptr && surface->banding;
}

// GDI tells the user-interface library of a document before the rendering library: the document
// event hands the rendering library the document strings with escape 122 on the printer's DC,
// which is this device.
void EngineDevice::AnnounceDocument() {
    auto* event = UiExport<DrvDocumentEventFunction>("DrvDocumentEvent");
    if (event == nullptr)
        return;
    // Must live until the event call returns, since the library sends its escapes from within that
    // call.
    const EscapeRoute route(UiLibrary());
    // The earlier value is put back afterwards, so an announcement nested in another on the same
    // thread does not cut off the outer one.
    EngineDevice* const previous = std::exchange(gAnnouncedDevice, this);
    event(printer_, DeviceContextOf(this), kStartDocEvent, 0, nullptr, 0, nullptr);
    gAnnouncedDevice = previous;
}

bool EngineDevice::StartDoc(std::wstring_view documentName, DWORD jobId) {
    auto* startDoc = library_.Entry<EntryOf<PFN_DrvStartDoc>>(INDEX_DrvStartDoc);
    // A string_view need not end in a null character, and the driver takes a writable string.
    std::wstring name(documentName);
    if (!ready() || startDoc == nullptr)
        return false;
    AnnounceDocument();
    if (!startDoc(device_.surface, name.data(), jobId))
        return false;
    // Set only after the driver accepts, so the destructor does not abort a document that was not
    // opened.
    documentOpen_ = true;
    return true;
}

bool EngineDevice::StartPage() {
    auto* startPage = library_.Entry<EntryOf<PFN_DrvStartPage>>(INDEX_DrvStartPage);
    // SendPage leaves the scenes in place, so without this the previous page would be drawn again
    // into the next one's bands.
    page_.clear();
    return ready() && startPage != nullptr && startPage(device_.surface);
}

bool EngineDevice::Draw(const Scene& scene) {
    if (!ready())
        return false;
    if (rasterMode()) {
        // Keeps a copy, so the caller may change or drop the scene; a drawing failure shows only
        // in the result of SendPage.
        page_.push_back(scene);
        return true;
    }
    return DrawThroughDriver({library_, device_.surface, PaletteOf(device_.devInfo), {0, 0}, Resolution()},
                             scene);
}

bool EngineDevice::SendPage() {
    if (!ready())
        return false;
    if (rasterMode())
        return Band();
    auto* sendPage = library_.Entry<EntryOf<PFN_DrvSendPage>>(INDEX_DrvSendPage);
    return sendPage != nullptr && sendPage(device_.surface);
}

// The driver sends the page at its last band; a band whose drawing fails still lets the
// driver finish the page, as GDI goes on with the next band.
bool EngineDevice::Band() {
    auto* startBanding = library_.Entry<EntryOf<PFN_DrvStartBanding>>(INDEX_DrvStartBanding);
    auto* nextBand = library_.Entry<EntryOf<PFN_DrvNextBand>>(INDEX_DrvNextBand);
    bandOrigins_.clear();
    POINTL origin{};
    if (startBanding == nullptr || nextBand == nullptr || !startBanding(device_.surface, &origin))
        return false;
    bool drawn = true;
    // Bounds the loop for a driver that does not report an end. Bands of at least one row need no
    // more rounds than the page has rows: with 3 rows, a fourth band is still drawn, then the
    // result is false.
    const std::size_t kMostBands = 1 + static_cast<std::size_t>(device_.gdiInfo.ulVertRes);
    while (bandOrigins_.size() < kMostBands) {
        // Recorded before the driver overwrites it. Bands of 400 rows on a page of 1000 leave (0,
        // 0), (0, 400) and (0, 800); the closing (-1, -1) is not kept.
        bandOrigins_.push_back(origin);
        for (const Scene& scene : page_)
            drawn =
                DrawThroughDriver(
                    {library_, device_.surface, PaletteOf(device_.devInfo), origin, Resolution()}, scene) &&
                drawn;
        if (!nextBand(device_.surface, &origin))
            return false;
        if (origin.x == kLastBand && origin.y == kLastBand)
            return drawn;
    }
    return false;
}

bool EngineDevice::EndDoc(FLONG flags) {
    auto* endDoc = library_.Entry<EntryOf<PFN_DrvEndDoc>>(INDEX_DrvEndDoc);
    // Cleared whatever the driver answers, so the destructor does not end the same document again.
    documentOpen_ = false;
    return ready() && endDoc != nullptr && endDoc(device_.surface, flags);
}

ULONG EngineDevice::Escape(ULONG code, ULONG inSize, const void* in, ULONG outSize, void* out) {
    auto* escape = library_.Entry<EntryOf<PFN_DrvEscape>>(INDEX_DrvEscape);
    if (!ready() || escape == nullptr)
        return 0;
    return escape(device_.surface, code, inSize, const_cast<void*>(in), outSize, out);
}

bool EngineDevice::Reset(const DEVMODEW* devmode) {
    auto* resetPdev = library_.Entry<EntryOf<PFN_DrvResetPDEV>>(INDEX_DrvResetPDEV);
    // DrvResetPDEV needs both devices alive, so the new one is fully enabled before the old one is
    // touched.
    Device next = Enable(devmode);
    if (next.driverDevice == nullptr || next.surface == nullptr || resetPdev == nullptr ||
        !resetPdev(device_.driverDevice, next.driverDevice)) {
        Disable(next);
        return false;
    }
    Disable(device_);
    // Device is a plain set of handles without a destructor, so copying it hands them over.
    // Pointers and handles taken from the accessors before a successful reset are stale from here
    // on.
    device_ = next;
    return true;
}

ULONG EngineDevice::DeviceColour(COLORREF colour) const {
    const RGBQUAD quad = QuadOf(colour);
    return PaletteValues(PaletteOf(device_.devInfo), {&quad, 1}).front();
}

PrintJob::PrintJob(const std::wstring& printerName, DeviceOptions options) {
    std::wstring name = printerName;
    if (!OpenPrinterW(name.data(), &printer_, nullptr)) {
        printer_ = nullptr;
        return;
    }
    if (options.deviceName.empty())
        options.deviceName = printerName;
    device_ = std::make_unique<EngineDevice>(RenderingLibrary::Instance(), printer_, std::move(options));
}

PrintJob::~PrintJob() {
    if (started_)
        Finish();
    // The device was enabled on the printer handle, so it goes before the handle is closed.
    device_.reset();
    if (printer_ != nullptr)
        ClosePrinter(printer_);
}

bool PrintJob::Start(const std::wstring& documentName) {
    if (!ready() || started_)
        return false;
    std::wstring name = documentName;
    std::wstring dataType = L"RAW";
    DOC_INFO_1W info{name.data(), nullptr, dataType.data()};
    spooling_.emplace();
    if (spooling_->held())
        jobId_ = StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&info));
    if (jobId_ == 0) {
        spooling_.reset();
        return false;
    }
    // Set before the driver answers: the spooler's document is open by now, and Finish must close
    // it even if the driver refuses.
    started_ = true;
    return device_->StartDoc(documentName, jobId_);
}

bool PrintJob::PrintPage(const Scene& scene) {
    return device_->StartPage() && device_->Draw(scene) && device_->SendPage();
}

bool PrintJob::Finish() {
    if (!started_)
        return false;
    started_ = false;
    const bool ended = device_->EndDoc();
    // Runs whatever the driver answered, so the spooler's document is closed in either case; the
    // lock is let go only after that.
    const bool spooled = EndDocPrinter(printer_) != FALSE;
    spooling_.reset();
    return spooled && ended;
}

}  // namespace kelm::test::engine
