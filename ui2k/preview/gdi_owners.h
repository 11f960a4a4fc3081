// Owners of the GDI objects that the picture code makes for one drawing.
#pragma once

#include <windows.h>

#include <utility>

namespace kelm::ui {

// A bitmap, brush or other GDI object, deleted at the end of its scope.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~GdiObject() {
        if (handle_ != nullptr)
            DeleteObject(handle_);
    }
    Handle get() const { return handle_; }
    Handle release() { return std::exchange(handle_, nullptr); }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    Handle handle_ = nullptr;
};

// A memory DC compatible with another, holding one selected object until its scope ends. The
// owner of that object is declared before the DC, so that the DC lets go of it first: Windows
// refuses to delete a bitmap that a DC still holds, and it would stay for the life of the process.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (replaced_ != nullptr)
            SelectObject(dc_, replaced_);
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    void Select(HGDIOBJ object) {
        HGDIOBJ previous = SelectObject(dc_, object);
        if (replaced_ == nullptr)
            replaced_ = previous;
    }

private:
    HDC dc_;
    HGDIOBJ replaced_ = nullptr;
};

}  // namespace kelm::ui
