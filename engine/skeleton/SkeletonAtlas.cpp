/*
 * Reads the line-based atlas text. A name line at the start or after a blank line opens a page,
 * later name lines open regions on the last page, and "key: value" lines fill in the open page or
 * region. Reader carries that state from line to line and keeps only the first error.
 * readSkeletonAtlas splits the text at newlines, feeds each line to Reader, closes the last
 * region, and returns the atlas only when there is no error and at least one region. Page and
 * region counts are capped by kSkeletonAtlasMaxPages and kSkeletonAtlasMaxRegions.
 */
#include "SkeletonAtlas.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

NS_CC_BEGIN

namespace {

// Region sizes past this fit no texture a GPU takes.
const int kMaxCoordinate = 1 << 20;

std::string trim(const std::string& s) {
    // Carriage returns are trimmed too, so CRLF files read like LF files.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Comma-separated integers ("2, 2"); false when a part is not one.
bool integers(const std::string& value, int* out, int count) {
    // Fewer parts than count fail. Parts past count are never read: "1,2,3" read as two gives 1
    // and 2.
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        size_t end = value.find(',', at);
        std::string part = trim(value.substr(at, end == std::string::npos ? std::string::npos : end - at));
        const char* first = part.c_str();
        const char* last = first + part.size();
        // Some writers put a decimal point on whole numbers.
        double d = 0;
        auto r = std::from_chars(first, last, d);
        // The whole part must parse: "12px" fails, and "12.7" is accepted and truncated to 12 by
        // the cast.
        if (r.ec != std::errc() || r.ptr != last || part.empty() || std::isnan(d)) return false;
        // Clamping keeps the int cast defined, and it also turns infinities into plus or minus
        // kMaxCoordinate.
        if (d > kMaxCoordinate) d = kMaxCoordinate;
        if (d < -kMaxCoordinate) d = -kMaxCoordinate;
        out[i] = (int)d;
        if (end == std::string::npos) return i == count - 1;
        at = end + 1;
    }
    return true;
}

struct Reader {
    SkeletonAtlas atlas;
    std::string error;
    bool pageNext = true;   // at the start and after a blank line a name starts a page
    bool inRegion = false;
    bool hasXY = false, hasSize = false, hasOrig = false;

    bool fail(const std::string& why) {
        // Later failures keep the first message, which is the one the caller reports.
        if (error.empty()) error = why;
        return false;
    }

    bool endRegion() {
        if (!inRegion) return true;
        inRegion = false;
        SkeletonAtlasRegion& r = atlas.regions.back();
        // Example: a region with an xy line but no size line fails with "has no size line".
        if (!hasXY || !hasSize) return fail("region \"" + r.name + "\" has no " + (hasXY ? "size" : "xy") + " line");
        if (r.width < 0 || r.height < 0) return fail("region \"" + r.name + "\" has a negative size");
        if (!hasOrig) {
            // Without an orig line, the original box equals the packed size, so the region needs
            // no offset.
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        return true;
    }

    bool pageField(const std::string& key, const std::string& value) {
        SkeletonAtlasPage& p = atlas.pages.back();
        if (key == "size") {
            int wh[2];
            if (!integers(value, wh, 2) || wh[0] < 0 || wh[1] < 0)
                return fail("page \"" + p.name + "\": size \"" + value + "\"");
            p.width = wh[0];
            p.height = wh[1];
        } else if (key == "filter") {
            size_t comma = value.find(',');
            p.minFilter = trim(value.substr(0, comma));
            // A single "Linear" sets both the min and the mag filter.
            p.magFilter = comma == std::string::npos ? p.minFilter : trim(value.substr(comma + 1));
        } else if (key == "repeat") {
            // Any other value, such as "none", turns repeat off on both axes.
            p.repeatX = value == "x" || value == "xy";
            p.repeatY = value == "y" || value == "xy";
        }
        return true;   // format, pma and later lines
    }

    bool regionField(const std::string& key, const std::string& value) {
        SkeletonAtlasRegion& r = atlas.regions.back();
        int v[4];
        auto pair = [&](int* a, int* b) {
            if (!integers(value, v, 2)) return fail("region \"" + r.name + "\": " + key + " \"" + value + "\"");
            *a = v[0];
            *b = v[1];
            return true;
        };
        if (key == "rotate") {
            // true/false, or (later editors) the angle: 90 is the quarter turn.
            r.rotate = value == "true" || value == "90";
        } else if (key == "xy") {
            hasXY = true;
            return pair(&r.x, &r.y);
        } else if (key == "size") {
            hasSize = true;
            return pair(&r.width, &r.height);
        } else if (key == "orig") {
            hasOrig = true;
            return pair(&r.originalWidth, &r.originalHeight);
        } else if (key == "offset") {
            return pair(&r.offsetX, &r.offsetY);
        } else if (key == "bounds" || key == "offsets") {
            // Later editors: "bounds: x,y,w,h" and "offsets: x,y,origW,origH".
            if (!integers(value, v, 4)) return fail("region \"" + r.name + "\": " + key + " \"" + value + "\"");
            // bounds sets the packed position and size; offsets sets the offset and the original
            // size.
            bool bounds = key == "bounds";
            (bounds ? r.x : r.offsetX) = v[0];
            (bounds ? r.y : r.offsetY) = v[1];
            (bounds ? r.width : r.originalWidth) = v[2];
            (bounds ? r.height : r.originalHeight) = v[3];
            (bounds ? hasXY : hasOrig) = true;
            if (bounds) hasSize = true;
        } else if (key == "index") {
            int i[1];
            // An index that does not parse is ignored rather than failing the atlas.
            if (integers(value, i, 1)) r.index = i[0];
        }
        return true;   // split, pad and later lines
    }

    bool line(const std::string& raw) {
        std::string s = trim(raw);
        // A blank line closes the open region, and the next name starts a new page.
        if (s.empty()) {
            if (!endRegion()) return false;
            pageNext = true;
            return true;
        }
        size_t colon = s.find(':');
        // Because pageNext is true at the start, a colon line there becomes a page name. Field
        // handlers can therefore rely on pages.back(), and regionField on regions.back() while
        // inRegion.
        if (colon != std::string::npos && !pageNext) {
            std::string key = trim(s.substr(0, colon));
            std::string value = trim(s.substr(colon + 1));
            return inRegion ? regionField(key, value) : pageField(key, value);
        }
        // A new name line closes any open region first, so its checks run before the next region
        // or page begins.
        if (!endRegion()) return false;
        if (pageNext) {
            if (atlas.pages.size() >= kSkeletonAtlasMaxPages)
                return fail("more than " + std::to_string(kSkeletonAtlasMaxPages) + " pages");
            SkeletonAtlasPage page;
            page.name = s;
            atlas.pages.push_back(page);
            pageNext = false;
            return true;
        }
        if (atlas.regions.size() >= kSkeletonAtlasMaxRegions)
            return fail("more than " + std::to_string(kSkeletonAtlasMaxRegions) + " regions");
        SkeletonAtlasRegion region;
        region.name = s;
        // A page always exists by now, because the first name line starts one, so this index is
        // never negative.
        region.page = (int)atlas.pages.size() - 1;
        atlas.regions.push_back(region);
        inRegion = true;
        hasXY = hasSize = hasOrig = false;
        return true;
    }
};

}  // namespace

const SkeletonAtlasRegion* SkeletonAtlas::findRegion(const std::string& name) const {
    // This is a linear search that returns the first region with the name.
    for (const SkeletonAtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

bool readSkeletonAtlas(const char* text, size_t size, SkeletonAtlas* out, std::string* error) {
    *out = SkeletonAtlas();
    error->clear();
    if (!text) {
        *error = "no text";
        return false;
    }
    if (memchr(text, '\0', size)) {
        *error = "not text (it holds NUL bytes)";
        return false;
    }
    Reader reader;
    size_t at = 0;
    // A leading UTF-8 byte order mark is skipped so that it does not become part of the first page
    // name.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) at = 3;
    while (at < size) {
        const char* nl = static_cast<const char*>(memchr(text + at, '\n', size - at));
        // A last line with no newline is still read up to the end of the text.
        size_t end = nl ? (size_t)(nl - text) : size;
        // Reading stops at the first line that fails.
        if (!reader.line(std::string(text + at, end - at))) break;
        at = end + 1;
    }
    // The last region is checked only when no earlier line failed, so the first error is the one
    // reported.
    if (reader.error.empty()) reader.endRegion();
    if (reader.error.empty() && reader.atlas.regions.empty())
        reader.error = reader.atlas.pages.empty() ? "no page" : "no region";
    if (!reader.error.empty()) {
        *error = reader.error;
        return false;
    }
    *out = std::move(reader.atlas);
    return true;
}

NS_CC_END
