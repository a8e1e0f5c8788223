#pragma once

#include <filesystem>

struct _TTF_Font;

namespace engine {

// Opened TrueType fonts, by file and pixel size, for the whole program: a font file is read
// once per size and kept open. Starts SDL2_ttf on first use (it needs no video).
class FontLibrary {
  public:
    // nullptr (logged once per file and size) when the font cannot be opened.
    static _TTF_Font* font(const std::filesystem::path& file, int pixelSize);
};

}  // namespace engine
