// FontManager: makes fonts from files, from loaded resources or for the archive manager, and
// owns the built-in default font.
#pragma once

#include <vector>

#include "Fonts/Font.h"
#include "Fp/FwSingleton.h"

class FontManager : public FwSingleton<FontManager> {
public:
    static constexpr float kTextNewlineOffset = 1.0f;
    // Set by every wrapped print: the lines it printed, and all the lines of its layout.
    static inline int ms_numWrappedLinesLastPrinted = 0;
    static inline int ms_numTotalWrappedLinesInLastPrint = 0;

    FontManager();
    ~FontManager();

    // A font over two loaded resources: the configuration and a DDS glyph sheet.
    Font* Request(ResourcePtr config, ResourcePtr sheet);
    // Loads both files; a null sheet path takes the sheet name made from the configuration's.
    // Null when no font can be made (or the configuration name is too short to make one).
    Font* Request(char const* configPath, char const* sheetPath);
    // For the archive manager: the font and the two empty resources it fills; the sheet's name
    // is written to the caller's buffer. Null (nothing obtained) when no font can be made.
    Font* CreateForLoad(Resource**& config, Resource**& sheet, char* sheetName,
                        unsigned int sheetNameSize, char const* configName,
                        char const* givenSheetName);

    static void ConfigLoadedCallBack(unsigned int font);
    static void TextureLoadedCallBack(unsigned int font);

    // The sheet name of a configuration name: without its last four characters, then
    // "_b.dds"; false when the name is shorter than four characters or the buffer too small.
    static bool MakeSheetName(char const* configName, char* out, unsigned int outSize);

    Font* GetDefaultFont() const { return m_defaultFont; }

private:
    // A writable copy of the built-in sheet: the sheet's pixels are reordered in place.
    std::vector<char> m_defaultSheet;
    Font* m_defaultFont = nullptr;
};

// The built-in default font, embedded at build time.
namespace DefaultFont {
extern unsigned char const kConfig[];
extern unsigned int const kConfigSize;
extern unsigned char const kSheet[];
extern unsigned int const kSheetSize;
}  // namespace DefaultFont
