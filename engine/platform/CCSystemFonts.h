// Where the system fonts live on this desktop. The phone had a system font
// folder with a CJK face and a Latin face; here they are a configured
// folder and two faces Debian installs: WenQuanYi Micro Hei (CJK and Latin,
// fonts-wqy-microhei) and DejaVu Sans (fonts-dejavu-core) when the first
// cannot be opened. $CLIENT_SYSTEM_FONT_DIR replaces the folder; faces are
// named relative to the folder (an absolute name stands for itself).
// The label font engine and the glyph font engine both start from here.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ccMacros.h"

NS_CC_BEGIN

struct ccSystemFonts {
    std::string folder;     // no trailing "/"
    std::string primary;    // the CJK-capable default face
    std::string fallback;   // used when the primary face cannot be opened
};

// The configured fonts (the defaults above until set).
const ccSystemFonts& ccGetSystemFonts();
// Tests and deployments point elsewhere; ccResetSystemFonts() restores the
// defaults (and the environment's folder).
void ccSetSystemFonts(const ccSystemFonts& fonts);
void ccResetSystemFonts();
// Full paths of the primary and the fallback face, in that order.
std::vector<std::string> ccSystemFontPaths();

NS_CC_END
