/*
 * Holds one process-wide font configuration, built from the environment on first use. Callers
 * read, replace or reset it, and ccSystemFontPaths turns it into full face paths.
 */
#include "CCSystemFonts.h"

#include <cstdlib>

NS_CC_BEGIN

namespace {

ccSystemFonts defaults() {
    ccSystemFonts fonts;
    const char* folder = std::getenv("CLIENT_SYSTEM_FONT_DIR");
    fonts.folder = folder && *folder ? folder : "/usr/share/fonts/truetype";
    while (fonts.folder.size() > 1 && fonts.folder.back() == '/') fonts.folder.pop_back();
    fonts.primary = "wqy/wqy-microhei.ttc";
    fonts.fallback = "dejavu/DejaVuSans.ttf";
    return fonts;
}

ccSystemFonts& current() {
    static ccSystemFonts fonts = defaults();
    return fonts;
}

std::string inFolder(const std::string& folder, const std::string& face) {
    if (!face.empty() && face[0] == '/') return face;
    return folder + "/" + face;
}

}  // namespace

const ccSystemFonts& ccGetSystemFonts() { return current(); }

void ccSetSystemFonts(const ccSystemFonts& fonts) { current() = fonts; }

void ccResetSystemFonts() { current() = defaults(); }

std::vector<std::string> ccSystemFontPaths() {
    const ccSystemFonts& fonts = current();
    return {inFolder(fonts.folder, fonts.primary), inFolder(fonts.folder, fonts.fallback)};
}

NS_CC_END
