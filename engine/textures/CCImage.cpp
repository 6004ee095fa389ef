/*
 * Turns encoded or raw bytes into one heap buffer of 8-bit RGBA pixels, and writes such pixels
 * back out as PNG or JPEG. Loading runs from the file or data entry points into decode, which
 * picks a decoder by the leading bytes. Each decoder asks allocate for the buffer, and allocate
 * first runs isSizeAllowed, so no pixel memory is taken for a refused size. Decoders report a
 * failure as text that the entry point logs once, and decode calls reset after any failure so the
 * object is left empty. The buffer, its size and the two alpha flags are shared state that reset
 * clears and each load replaces.
 */
#include "CCImage.h"

#include <csetjmp>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <webp/decode.h>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {

// The largest side when no GL context is current to ask (a worker thread,
// a test without a window): what every GL ES 2 driver we run on supports.
const int kMaxImageSideWithoutContext = 8192;
// No picture the game shows needs more pixel memory than this (4096 x 4096
// RGBA); a header that asks for more is refused before anything is
// allocated, whatever the driver would take.
const size_t kMaxPixelBytes = size_t(64) << 20;

// Scales the three colour bytes of each RGBA pixel by its alpha, rounding to nearest: colour 200
// at alpha 128 gives (25600 + 127) / 255 = 100. Opaque pixels are skipped since they would not
// change, and alpha 0 zeroes the colour.
void premultiply(unsigned char* px, int count) {
    for (int i = 0; i < count; ++i, px += 4) {
        unsigned a = px[3];
        if (a == 255) continue;
        px[0] = (unsigned char)((px[0] * a + 127) / 255);
        px[1] = (unsigned char)((px[1] * a + 127) / 255);
        px[2] = (unsigned char)((px[2] * a + 127) / 255);
    }
}

// Error manager handed to libjpeg. pub must stay the first member so the cinfo->err pointer
// libjpeg holds can be cast back to the whole struct in the handlers below. truncated records the
// end-of-data warning, and message holds the text of a fatal error.
struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

// The JPEG decoder returns through longjmp: it builds no C++ text itself.
__attribute__((noinline)) void setReason(std::string* why, const char* prefix, const char* detail) {
    *why = std::string(prefix) + detail;
}

// Replaces libjpeg's default, which ends the process. The message is formatted into the struct
// while the decoder state still exists, then control jumps back to the setjmp in initWithJpgData.
void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    err->pub.format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Replaces the default message output, so warnings and trace messages are never printed; only the
// end-of-data warning is acted on.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    // libjpeg pads a cut-off stream with grey and calls it a warning; a
    // picture with a grey tail is a failed load for us.
    if (level < 0 && err->pub.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// Only s is lowercased: "PHOTO.JPG" matches ".jpg", so suffixes passed in must be lowercase.
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

// The GL query runs only with a context current. A driver limit such as 16384 is used as is, while
// a driver that reports 0 or less falls back to the fixed limit.
int CCImage::largestSide() {
    if (!ccGLHasContext()) return kMaxImageSideWithoutContext;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // The size fields are 16 bits wide.
    return size > 0 ? std::min<int>(size, 65535) : kMaxImageSideWithoutContext;
}

// Sides are checked first, so the byte product of two values no larger than 65535 cannot overflow
// 64 bits. With a side limit of 8192, 8192 x 2048 is exactly 64 MB and passes, while 8192 x 2049
// is refused by the byte test.
bool CCImage::isSizeAllowed(long long width, long long height, std::string* why) {
    const int side = largestSide();
    char text[160];
    if (width <= 0 || height <= 0 || width > side || height > side) {
        snprintf(text, sizeof text, "image size %lldx%lld refused: each side must be 1 to %d pixels", width, height,
                 side);
        *why = text;
        return false;
    }
    const unsigned long long bytes = (unsigned long long)width * (unsigned long long)height * 4;
    if (bytes > kMaxPixelBytes) {
        snprintf(text, sizeof text, "image size %lldx%lld refused: its %llu bytes of pixels pass the limit of %zu",
                 width, height, bytes, kMaxPixelBytes);
        *why = text;
        return false;
    }
    return true;
}

CCImage::CCImage() = default;

CCImage::~CCImage() { reset(); }

// Frees the pixels and zeroes every field, so an image that failed to load reports width, height
// and data length 0.
void CCImage::reset() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nWidth = m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = m_bPreMulti = false;
}

// Expects an empty image: m_pData is assigned without freeing a previous buffer, and every load
// path calls reset first. The unsigned short casts keep every bit because isSizeAllowed already
// bounded each side by largestSide, which is at most 65535. The alpha flags are left for the
// decoder to set.
bool CCImage::allocate(long long width, long long height, std::string* why) {
    if (!isSizeAllowed(width, height, why)) return false;
    m_pData = new (std::nothrow) unsigned char[(size_t)width * (size_t)height * 4];
    if (!m_pData) {
        *why = "out of memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    m_nWidth = (unsigned short)width;
    m_nHeight = (unsigned short)height;
    m_nBitsPerComponent = 8;
    return true;
}

// Each test first needs enough bytes, so a 2-byte buffer is kFmtUnKnown. TIFF is recognised here,
// but decode has no TIFF decoder and reports it as unsupported.
CCImage::EImageFormat CCImage::detectFormat(const unsigned char* d, int len) {
    if (!d || len <= 0) return kFmtUnKnown;
    if (len >= 8 && memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return kFmtPng;
    if (len >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return kFmtJpg;
    if (len >= 12 && memcmp(d, "RIFF", 4) == 0 && memcmp(d + 8, "WEBP", 4) == 0) return kFmtWebp;
    if (len >= 4 && (memcmp(d, "II*\0", 4) == 0 || memcmp(d, "MM\0*", 4) == 0)) return kFmtTiff;
    return kFmtUnKnown;
}

bool CCImage::initWithImageFile(const char* path, EImageFormat format) {
    if (!path || !*path) {
        CCLog("CCImage: empty image path");
        return false;
    }
    std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    return initWithImageFileThreadSafe(full.c_str(), format);
}

// The format argument is ignored because the bytes are always sniffed. The file buffer is freed on
// both success and failure.
bool CCImage::initWithImageFileThreadSafe(const char* fullPath, EImageFormat format) {
    CC_UNUSED_PARAM(format);
    reset();
    unsigned long size = 0;
    // A file that cannot be read has said so in the log already.
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fullPath, "rb", &size);
    if (!data) return false;
    std::string why;
    // Sizes above INT_MAX are refused before decode, which takes an int length. That short-circuit
    // leaves why empty, hence the fallback text in the log.
    bool ok = size <= (unsigned long)INT_MAX && decode(data, (int)size, kFmtUnKnown, 0, 0, 8, &why);
    if (!ok) CCLog("CCImage: cannot load %s: %s", fullPath, why.empty() ? "file too large" : why.c_str());
    delete[] data;
    return ok;
}

bool CCImage::initWithImageData(void* data, int dataLen, EImageFormat format, int width, int height,
                                int bitsPerComponent) {
    reset();
    std::string why;
    bool ok = decode(static_cast<const unsigned char*>(data), dataLen, format, width, height, bitsPerComponent, &why);
    if (!ok) CCLog("CCImage: %s", why.c_str());
    return ok;
}

// For kFmtRawData the bytes are copied as given. Otherwise the sniffed format wins and the
// caller's format counts only when no signature matches; kFmtPng on unrecognised bytes, for
// example, still reaches the PNG decoder and fails there.
bool CCImage::decode(const unsigned char* bytes, int dataLen, EImageFormat format, int width, int height,
                     int bitsPerComponent, std::string* why) {
    if (!bytes || dataLen <= 0) {
        *why = "no image data";
        return false;
    }
    bool ok = false;
    if (format == kFmtRawData) {
        ok = initWithRawData(bytes, dataLen, width, height, bitsPerComponent, false, why);
    } else {
        // The bytes decide: a .png name on JPEG data still loads.
        EImageFormat sniffed = detectFormat(bytes, dataLen);
        if (sniffed != kFmtUnKnown) format = sniffed;
        switch (format) {
            case kFmtPng: ok = initWithPngData(bytes, dataLen, why); break;
            case kFmtJpg: ok = initWithJpgData(bytes, dataLen, why); break;
            case kFmtWebp: ok = initWithWebpData(bytes, dataLen, why); break;
            default: *why = "unknown or unsupported image format (" + std::to_string(dataLen) + " bytes)"; break;
        }
    }
    // A decoder may fail after allocate succeeded, so reset frees the half-written buffer and
    // clears the size.
    if (!ok) reset();
    return ok;
}

// The header is read first so that allocate, through isSizeAllowed, can refuse the size before
// anything is decoded. Setting format to RGBA makes libpng expand grey, RGB and palette sources
// into the four-byte layout of the buffer.
bool CCImage::initWithPngData(const unsigned char* data, int len, std::string* why) {
    png_image img;
    memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, (size_t)len)) {
        *why = std::string("png header unreadable: ") + img.message;
        return false;
    }
    // Must be read before format is overwritten. Opaque sources get alpha 255 from libpng and need
    // no premultiplication.
    bool sourceAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_RGBA;
    if (!allocate(img.width, img.height, why)) {
        png_image_free(&img);
        return false;
    }
    if (!png_image_finish_read(&img, nullptr, m_pData, 0, nullptr)) {
        *why = std::string("png decode failed: ") + img.message;
        png_image_free(&img);
        return false;
    }
    m_bHasAlpha = true;
    m_bPreMulti = sourceAlpha;
    if (sourceAlpha) premultiply(m_pData, m_nWidth * m_nHeight);
    return true;
}

bool CCImage::initWithJpgData(const unsigned char* data, int len, std::string* why) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Zeroing clears truncated and message before libjpeg can set them.
    memset(&err, 0, sizeof(err));
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.emit_message = jpegEmitMessage;
    std::vector<unsigned char> row;
    // Nonzero when jpegErrorExit jumps back from any libjpeg call below; destroying cinfo frees
    // what the decoder had allocated so far.
    if (setjmp(err.jump)) {
        setReason(why, "jpeg decode failed: ", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), (unsigned long)len);
    jpeg_read_header(&cinfo, TRUE);
    // Before the decoder sets up: a progressive stream would allocate
    // buffers for the whole picture there.
    if (!isSizeAllowed(cinfo.image_width, cinfo.image_height, why)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Asks libjpeg for three bytes a pixel; the check after jpeg_start_decompress refuses any
    // other component count.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        setReason(why, "jpeg decode failed: ", "not a colour picture");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // output_width and output_height are set only by jpeg_start_decompress, so the buffer is
    // allocated after it.
    if (!allocate(cinfo.output_width, cinfo.output_height, why)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    row.resize((size_t)cinfo.output_width * 3);
    // Each decoded row is widened from 3 to 4 bytes with alpha 255 and written at its scanline's
    // offset. A read that returns no row stops the loop early, and the scanline count below then
    // treats the stream as cut off.
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* dst = m_pData + (size_t)cinfo.output_scanline * m_nWidth * 4;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
        for (unsigned x = 0; x < cinfo.output_width; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    bool truncated = err.truncated || cinfo.output_scanline < cinfo.output_height;
    // jpeg_finish_decompress with rows still unread raises an error that would jump back, so it
    // runs only on a complete picture.
    if (!truncated) jpeg_finish_decompress(&cinfo);
    // Finishing reads the rest of the stream, which can itself raise the end-of-data warning, so
    // the flag is read again.
    truncated = truncated || err.truncated;
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        setReason(why, "jpeg data ends early", "");
        return false;
    }
    m_bHasAlpha = true;
    m_bPreMulti = false;
    return true;
}

bool CCImage::initWithWebpData(const unsigned char* data, int len, std::string* why) {
    WebPBitstreamFeatures features;
    // WebPGetFeatures reads only the header, which gives the size for allocate before any
    // decoding.
    if (WebPGetFeatures(data, (size_t)len, &features) != VP8_STATUS_OK) {
        *why = "webp header unreadable";
        return false;
    }
    if (!allocate(features.width, features.height, why)) return false;
    size_t stride = (size_t)m_nWidth * 4;
    // Passing the exact size and row stride of allocate's buffer lets libwebp decode straight into
    // m_pData.
    if (!WebPDecodeRGBAInto(data, (size_t)len, m_pData, stride * m_nHeight, (int)stride)) {
        *why = "webp decode failed";
        return false;
    }
    // The pixels are RGBA either way (alpha 255 when the stream has none);
    // the flag tells whether the stream carries alpha. Straight alpha.
    m_bHasAlpha = features.has_alpha != 0;
    m_bPreMulti = false;
    return true;
}

bool CCImage::initWithRawData(const unsigned char* data, int len, int width, int height, int bitsPerComponent,
                              bool preMulti, std::string* why) {
    if (bitsPerComponent != 8) {
        *why = "raw data must be 8 bits a component, got " + std::to_string(bitsPerComponent);
        return false;
    }
    // The product is formed in long long, so width x height x 4 cannot overflow int. Extra bytes
    // are ignored: 2 x 2 pixels need 16 bytes, and 20 bytes load the first 16.
    if (width <= 0 || height <= 0 || (long long)len < (long long)width * height * 4) {
        *why = "raw data of " + std::to_string(len) + " bytes is too short for " + std::to_string(width) + "x" +
               std::to_string(height) + " RGBA";
        return false;
    }
    if (!allocate(width, height, why)) return false;
    memcpy(m_pData, data, (size_t)width * height * 4);
    // Raw pixels are RGBA as the caller declares them, with the caller's
    // premultiplication.
    m_bHasAlpha = true;
    m_bPreMulti = preMulti;
    return true;
}

bool CCImage::saveToFile(const char* filePath, bool isToRGB) {
    if (!filePath || !*filePath || !m_pData) {
        CCLog("CCImage: nothing to save or no file name");
        return false;
    }
    std::string path(filePath);
    // Only the name picks the encoder: a .jpg or .jpeg suffix gives JPEG, and any other name gives
    // PNG.
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) {
        FILE* fp = fopen(filePath, "wb");
        if (!fp) {
            CCLog("CCImage: cannot write %s", filePath);
            return false;
        }
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, fp);
        cinfo.image_width = m_nWidth;
        cinfo.image_height = m_nHeight;
        // JPEG holds no alpha, so each RGBA row is packed to RGB before writing, at quality 90.
        // isToRGB and the alpha flags do not change this path.
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<unsigned char> row((size_t)m_nWidth * 3);
        while (cinfo.next_scanline < cinfo.image_height) {
            const unsigned char* src = m_pData + (size_t)cinfo.next_scanline * m_nWidth * 4;
            for (int x = 0; x < m_nWidth; ++x) memcpy(&row[x * 3], src + x * 4, 3);
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        // fclose's result counts because buffered bytes can fail to reach the file only when it is
        // closed.
        bool ok = fclose(fp) == 0;
        if (!ok) CCLog("CCImage: cannot write %s", filePath);
        return ok;
    }
    png_image img;
    memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    img.width = m_nWidth;
    img.height = m_nHeight;
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgb;
    const void* src = m_pData;
    if (!isToRGB && m_bPreMulti) {
        // PNG stores straight alpha; writing premultiplied pixels would
        // darken the picture each time it is saved and loaded again.
        rgb.assign(m_pData, m_pData + (size_t)m_nWidth * m_nHeight * 4);
        for (size_t i = 0; i < rgb.size(); i += 4) {
            unsigned a = rgb[i + 3];
            // Colour 100 at alpha 128 becomes (25500 + 64) / 128 = 199. Alpha 0 and 255 are left
            // alone, and the min clamps a colour that is larger than its alpha.
            if (a == 0 || a == 255) continue;
            for (int k = 0; k < 3; ++k) rgb[i + k] = (unsigned char)std::min(255u, (rgb[i + k] * 255u + a / 2) / a);
        }
        src = rgb.data();
    } else if (isToRGB) {
        // Drops alpha by copying the first three bytes of each pixel into a packed RGB buffer.
        rgb.resize((size_t)m_nWidth * m_nHeight * 3);
        for (size_t i = 0, n = (size_t)m_nWidth * m_nHeight; i < n; ++i) memcpy(&rgb[i * 3], m_pData + i * 4, 3);
        img.format = PNG_FORMAT_RGB;
        src = rgb.data();
    }
    // A stride of 0 tells libpng the rows are packed at the width of the chosen format.
    if (!png_image_write_to_file(&img, filePath, 0, src, 0, nullptr)) {
        CCLog("CCImage: cannot write %s: %s", filePath, img.message);
        return false;
    }
    return true;
}

NS_CC_END
