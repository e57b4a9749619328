#pragma once
// Text through SDL_ttf: font families mapped to font files, fonts opened per size and kept while
// in use, measuring and drawing of runs.

#include "platform/display/TextMeasurer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

struct _TTF_Font;

namespace platform {

class FontLibrary : public TextMeasurer {
public:
    // "Label Default" (the standard label) and "Word Default" (the word-mode face).
    static constexpr const char* LABEL_DEFAULT = "Label Default";
    static constexpr const char* WORD_DEFAULT = "Word Default";
    // The bold serif face, for looks that call for one.
    static constexpr const char* SERIF_BOLD = "Serif Bold";

    FontLibrary();
    ~FontLibrary() override;

    // A family name to a font file; unknown families use the "Label Default" file's plain sibling.
    void mapFamily(const std::string& family, std::filesystem::path file);
    std::filesystem::path fileFor(const std::string& family) const;
    // The font of a family at a pixel size, or nothing (with one log line per file).
    _TTF_Font* font(const std::string& family, int pixelSize);

    float textWidth(const TextFormat& format, const std::string& utf8) override;
    std::vector<float> advances(const TextFormat& format, const std::string& utf8) override;
    float lineHeight(const TextFormat& format) override;
    SDL_Surface* renderRun(const TextFormat& format, const std::string& utf8, float scale) override;

    // The folder the application's settings name (setFontsDir), else the DejaVu folder of the system.
    static std::filesystem::path fontsDir();
    // For libraries made afterwards; an empty path goes back to the system's folder.
    static void setFontsDir(std::filesystem::path dir);

private:
    std::map<std::string, std::filesystem::path> m_families;
    std::map<std::pair<std::string, int>, _TTF_Font*> m_fonts;
    // Each font file mapped into memory once, for the fonts of all its sizes: a glyph loaded at a new
    // size is read from memory rather than with a seek and a read of the file. Outlives the fonts.
    struct MappedFile;
    std::map<std::string, std::unique_ptr<MappedFile>> m_files;
    // Widths measured so far, by font file, pixel size and run: labels that fit their text to a box
    // measure the same runs at the same sizes again and again, screen after screen.
    std::unordered_map<std::string, int> m_widths;
    std::map<std::string, bool> m_reported;
    bool m_ttfStarted = false;
};

} // namespace platform
