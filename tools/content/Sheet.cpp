/*
 * Packs frames of one size into a single sprite-sheet texture and writes the engine's format-2
 * plist beside it. writeSheet takes the cell size from the first frame and puts frame i at column
 * i % perRow, row i / perRow. The same loop draws the frame and appends its plist entry, so the
 * texture and the listed rectangles stay in step. The helpers only format numbers in the plist's
 * brace notation and strip folders from a path.
 */
#include "Sheet.h"

#include <algorithm>
#include <cstdio>

namespace content {
namespace {

// Gives "{{x,y},{w,h}}": (40, 0, 20, 28) becomes "{{40,0},{20,28}}".
std::string rectText(int x, int y, int w, int h) {
    char buf[96];
    snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return buf;
}

std::string sizeText(int w, int h) {
    char buf[48];
    snprintf(buf, sizeof buf, "{%d,%d}", w, h);
    return buf;
}

// With no slash the whole path is the leaf.
std::string leaf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool writeSheet(Output& out, const std::string& base, const std::vector<SheetFrame>& frames) {
    if (frames.empty()) return false;
    const int fw = frames[0].picture.width(), fh = frames[0].picture.height();
    // At most 1024 pixels wide; rows as needed.
    const int perRow = std::max(1, std::min(int(frames.size()), 1024 / fw));
    // Ceiling division: 5 frames at 3 per row need 2 rows.
    const int rows = int((frames.size() + perRow - 1) / perRow);
    Canvas sheet(perRow * fw, rows * fh);
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const int x = int(i % perRow) * fw, y = int(i / perRow) * fh;
        sheet.draw(frames[i].picture, x, y);
        plist += "\t\t<key>" + frames[i].name + "</key>\n\t\t<dict>\n";
        plist += "\t\t\t<key>frame</key>\n\t\t\t<string>" + rectText(x, y, fw, fh) + "</string>\n";
        plist += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        plist += "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        // Frames are not trimmed: the offset is zero and the colour rectangle is the whole frame.
        plist += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" + rectText(0, 0, fw, fh) + "</string>\n";
        plist += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>" + sizeText(fw, fh) + "</string>\n";
        plist += "\t\t</dict>\n";
    }
    // Only the leaf goes into the metadata, so the plist names its texture relative to its own
    // folder: base "ui/fx/spark" gives "spark.png".
    const std::string texture = leaf(base) + ".png";
    plist += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n";
    plist += "\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
    plist += "\t\t<key>realTextureFileName</key>\n\t\t<string>" + texture + "</string>\n";
    plist += "\t\t<key>size</key>\n\t\t<string>" + sizeText(sheet.width(), sheet.height()) + "</string>\n";
    plist += "\t\t<key>textureFileName</key>\n\t\t<string>" + texture + "</string>\n";
    plist += "\t</dict>\n</dict>\n</plist>\n";
    // && skips the plist when the PNG fails; the result is false if either write fails.
    return out.png(base + ".png", sheet) && out.text(base + ".plist", plist);
}

}  // namespace content
