/*
 * Writes generated files under a root directory and keeps two records of them. write creates any
 * missing parent directories, writes the whole body, counts each failure and stores the byte size
 * in m_files. png and jpeg first encode a Canvas into a string in memory, record its pixel size in
 * m_images for imageSize, and then go through write. manifest lists m_files as the relative path
 * and byte size, separated by a tab.
 */
#include "Output.h"

#include <png.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace content {
namespace {

bool makeParents(const std::string& path) {
    // Makes every prefix that ends before a '/', so "a/b/c.png" makes "a" and then "a/b". Starting
    // the search at index 1 skips the leading slash of an absolute path, and an already existing
    // directory is not an error.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string dir = path.substr(0, at);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// libpng's write callback appends each chunk to the string passed in as the io pointer.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

bool encodePng(const Canvas& canvas, std::string& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An opaque canvas is written as 3-channel RGB without alpha; any other canvas is written as
    // RGBA.
    const bool rgb = canvas.opaque();
    std::vector<png_byte> rows;
    // On any libpng error, control longjmps back here, and the structs are freed before returning
    // false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToString, noFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = rgb ? 3 : 4;
    std::vector<png_byte> row(size_t(canvas.width()) * channels);
    const std::vector<uint8_t>& px = canvas.pixels();
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            for (int c = 0; c < channels; ++c) row[size_t(x) * channels + c] = px[(size_t(y) * canvas.width() + x) * 4 + c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool encodeJpeg(const Canvas& canvas, int quality, std::string& out) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer and fills in buffer and size once compression
    // finishes.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(canvas.width());
    cinfo.image_height = JDIMENSION(canvas.height());
    // JPEG has no alpha, so only the first three bytes of each pixel are passed in.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(canvas.width()) * 3);
    const std::vector<uint8_t>& px = canvas.pixels();
    // Each jpeg_write_scanlines call advances next_scanline, which ends the loop after the last
    // row.
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t y = cinfo.next_scanline;
        for (int x = 0; x < canvas.width(); ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = px[(y * canvas.width() + x) * 4 + c];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    // The libjpeg buffer is released only after its bytes have been copied into out.
    free(buffer);
    return true;
}

}  // namespace

Output::Output(std::string root) : m_root(std::move(root)) {
    // Removes one trailing slash so that root + "/" + relative has a single separator: "out/"
    // becomes "out".
    if (!m_root.empty() && m_root.back() == '/') m_root.pop_back();
}

// A failure at any step — making directories, opening, a short write or closing — prints the path
// and the errno text, counts the failure and leaves m_files unchanged. Opening with "wb" replaces
// any existing file.
bool Output::write(const std::string& relative, const std::string& body) {
    const std::string path = m_root + "/" + relative;
    FILE* f = makeParents(path) ? fopen(path.c_str(), "wb") : nullptr;
    const bool ok = f && fwrite(body.data(), 1, body.size(), f) == body.size();
    // A failed close also counts as a failure; clearing f sends it to the error branch.
    if (f && fclose(f) != 0) f = nullptr;
    if (!ok || !f) {
        fprintf(stderr, "contentgen: cannot write %s: %s\n", path.c_str(), strerror(errno));
        ++m_failures;
        return false;
    }
    // The record is keyed by relative path, so writing the same path again replaces its size.
    m_files[relative] = body.size();
    return true;
}

bool Output::text(const std::string& relative, const std::string& body) { return write(relative, body); }
bool Output::bytes(const std::string& relative, const std::string& body) { return write(relative, body); }

bool Output::png(const std::string& relative, const Canvas& canvas) {
    std::string body;
    if (!encodePng(canvas, body)) {
        fprintf(stderr, "contentgen: PNG encoding of %s failed\n", relative.c_str());
        ++m_failures;
        return false;
    }
    // The size is recorded before writing, so imageSize still reports it if the file write then
    // fails. A failed encoding records nothing.
    m_images[relative] = Size{canvas.width(), canvas.height()};
    return write(relative, body);
}

bool Output::jpeg(const std::string& relative, const Canvas& canvas, int quality) {
    std::string body;
    encodeJpeg(canvas, quality, body);
    m_images[relative] = Size{canvas.width(), canvas.height()};
    return write(relative, body);
}

Size Output::imageSize(const std::string& relative) const {
    auto it = m_images.find(relative);
    // An unknown path returns a default-constructed Size.
    return it == m_images.end() ? Size{} : it->second;
}

std::string Output::manifest() const {
    std::string out;
    // Produces one line per written file, such as "panel/a.json\t1234\n".
    for (const auto& f : m_files) out += f.first + "\t" + std::to_string(f.second) + "\n";
    return out;
}

}  // namespace content
