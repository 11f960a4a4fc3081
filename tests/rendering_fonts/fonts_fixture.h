// The device fonts as the library linked into this program sees them: the stand-in engine in
// the program's import slots, the resources of the package's TK2EE100.dll, and a device record
// that offers its four fonts.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <memory>
#include <span>

#include "device/device_record.h"
#include "doctest/doctest.h"
#include "engine_services.h"
#include "path_objects.h"
#include "rendering_library.h"
#include "service_functions.h"
#include "service_override.h"

namespace kelm::test {

inline HMODULE FontModule() { return engine::RenderingLibrary::Instance().module(); }

inline std::span<const std::uint8_t> ResourceBytes(int id, int type) {
    HRSRC found = FindResourceW(FontModule(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    REQUIRE(found != nullptr);
    const void* bytes = LockResource(LoadResource(FontModule(), found));
    REQUIRE(bytes != nullptr);
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(FontModule(), found)};
}

struct FontFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    rendering::DeviceRecord device;

    FontFixture() {
        REQUIRE(FontModule() != nullptr);
        device.module = FontModule();
        device.fonts = rendering::LoadDeviceFontResources(device, FontModule());
        REQUIRE(device.fonts != nullptr);
        device.deviceFontCount = static_cast<std::uint32_t>(device.fonts->fonts.size());
    }
    DHPDEV handle() { return reinterpret_cast<DHPDEV>(&device); }
};

// A realised device font: a FONTOBJ of a face whose transform maps font units to device pixels
// by a scale, as FONTOBJ_pxoGetXform gives it while the object lives.
class ScaledFont {
public:
    ScaledFont(ULONG face, float scale)
        : transform_(XFORM{scale, 0, 0, scale, 0, 0}),
          getTransform_(GetModuleHandleW(nullptr), &engine::services::FONTOBJ_pxoGetXform, &TransformOf) {
        REQUIRE(getTransform_.active());
        object_.iFace = face;
        current_ = this;
    }
    ~ScaledFont() { current_ = nullptr; }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

    FONTOBJ* get() { return &object_; }
    XFORMOBJ* transform() { return transform_.get(); }
    // A font whose engine gives no transform.
    void DropTransform() { hasTransform_ = false; }

private:
    static XFORMOBJ* APIENTRY TransformOf(FONTOBJ* font) {
        if (current_ == nullptr || font != &current_->object_ || !current_->hasTransform_)
            return nullptr;
        return current_->transform_.get();
    }

    inline static ScaledFont* current_ = nullptr;
    FONTOBJ object_{};
    engine::EngineTransform transform_;
    engine::ServiceOverride getTransform_;
    bool hasTransform_ = true;
};

}  // namespace kelm::test
