// contentgen: writes the sample content's pictures, sprite sheets,
// animation descriptors, sounds and layout files into a resources folder,
// following the tables under its data/ folder. The same tables and font
// give the same bytes on every run.
//
//   contentgen [--font FILE] [--data DIR] RESOURCES
//
// RESOURCES is normally the repository's resources/ (see README, "Sample
// content"); --data defaults to RESOURCES/data. The list of written files
// with their sizes goes to RESOURCES/content-manifest.txt.
#include <cstdio>
#include <cstring>
#include <string>

#include "Generators.h"

int main(int argc, char** argv) {
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string data, root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--font" || arg == "--data") && i + 1 < argc) {
            (arg == "--font" ? font : data) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && root.empty()) {
            root = arg;
        } else {
            fprintf(stderr, "usage: contentgen [--font FILE] [--data DIR] RESOURCES\n");
            return 2;
        }
    }
    if (root.empty()) {
        fprintf(stderr, "usage: contentgen [--font FILE] [--data DIR] RESOURCES\n");
        return 2;
    }
    if (data.empty()) data = root + "/data";
    content::TextPainter text(font);
    if (!text.ok()) return 1;
    content::Output out(root);
    content::Studio studio{out, text, data};
    content::drawCommonArt(studio);
    content::drawIconArt(studio);
    content::drawCityArt(studio);
    content::drawBattleArt(studio);
    content::drawFormationArt(studio);
    content::drawSkeletonEffects(studio);
    content::writeSounds(studio);
    content::writeLoginLayouts(studio);
    content::writeCityLayouts(studio);
    content::writeGoldmineLayouts(studio);
    content::writeSocialLayouts(studio);
    content::writeBattleLayouts(studio);
    const std::string manifest = out.manifest();
    out.text("content-manifest.txt", manifest);
    size_t files = 0, bytes = 0;
    for (const char* p = manifest.c_str(); *p;) {
        const char* tab = strchr(p, '\t');
        const char* end = strchr(p, '\n');
        if (!tab || !end) break;
        bytes += strtoul(tab + 1, nullptr, 10);
        ++files;
        p = end + 1;
    }
    printf("contentgen: %zu files, %zu bytes under %s\n", files, bytes, root.c_str());
    return out.failures() == 0 ? 0 : 1;
}
