// The engine's font and string services.
#include "font_objects.h"
#include "service_functions.h"

namespace kelm::test::engine::services {

// One glyph at a time, as the engine answers: the count of glyphs whose data is given.
ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data) {
    EngineFont* found = EngineFont::Find(font);
    if (found == nullptr || count == 0 || glyphs == nullptr || data == nullptr ||
        (mode != FO_GLYPHBITS && mode != FO_PATHOBJ))
        return 0;
    GLYPHDATA* glyph = found->Glyph(glyphs[0], mode);
    *data = glyph;
    return glyph != nullptr ? 1 : 0;
}

IFIMETRICS* APIENTRY FONTOBJ_pifi(FONTOBJ* font) {
    EngineFont* found = EngineFont::Find(font);
    return found != nullptr && found->ready() ? found->metrics() : nullptr;
}

XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ* font) {
    EngineFont* found = EngineFont::Find(font);
    return found != nullptr ? found->transform() : nullptr;
}

VOID APIENTRY STROBJ_vEnumStart(STROBJ* string) {
    if (EngineString* found = EngineString::Find(string))
        found->StartEnumeration();
}

BOOL APIENTRY STROBJ_bEnum(STROBJ* string, ULONG* count, PGLYPHPOS* glyphs) {
    EngineString* found = EngineString::Find(string);
    if (found == nullptr || count == nullptr || glyphs == nullptr)
        return FALSE;
    return found->Enumerate(*count, *glyphs) ? TRUE : FALSE;
}

}  // namespace kelm::test::engine::services
