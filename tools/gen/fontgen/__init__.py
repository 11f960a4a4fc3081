"""The generator of the rendering library's device-font and glyph-set resources."""
