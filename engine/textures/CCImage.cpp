#include "CCImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <webp/decode.h>

#include "CCFileUtils.h"
#include "CCLog.h"

NS_CC_BEGIN

namespace {

// Larger images than this are refused: GL ES 2 drivers top out well below
// it and the pixel count would overflow the 16-bit size fields.
const int kMaxImageSide = 16384;

void premultiply(unsigned char* px, int count) {
    for (int i = 0; i < count; ++i, px += 4) {
        unsigned a = px[3];
        if (a == 255) continue;
        px[0] = (unsigned char)((px[0] * a + 127) / 255);
        px[1] = (unsigned char)((px[1] * a + 127) / 255);
        px[2] = (unsigned char)((px[2] * a + 127) / 255);
    }
}

struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    bool truncated;
};

void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    err->pub.format_message(cinfo, text);
    CCLog("CCImage: jpeg decode failed: %s", text);
    longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    // libjpeg pads a cut-off stream with grey and calls it a warning; a
    // picture with a grey tail is a failed load for us.
    if (level < 0 && err->pub.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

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

CCImage::CCImage() = default;

CCImage::~CCImage() { reset(); }

void CCImage::reset() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nWidth = m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = m_bPreMulti = false;
}

bool CCImage::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        CCLog("CCImage: unsupported image size %dx%d", width, height);
        return false;
    }
    m_pData = new unsigned char[(size_t)width * height * 4];
    m_nWidth = (unsigned short)width;
    m_nHeight = (unsigned short)height;
    m_nBitsPerComponent = 8;
    return true;
}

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

bool CCImage::initWithImageFileThreadSafe(const char* fullPath, EImageFormat format) {
    CC_UNUSED_PARAM(format);
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fullPath, "rb", &size);
    if (!data) return false;
    bool ok = initWithImageData(data, (int)size, kFmtUnKnown);
    if (!ok) CCLog("CCImage: cannot decode image %s", fullPath);
    delete[] data;
    return ok;
}

bool CCImage::initWithImageData(void* data, int dataLen, EImageFormat format, int width, int height,
                                int bitsPerComponent) {
    reset();
    if (!data || dataLen <= 0) {
        CCLog("CCImage: no image data");
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (format == kFmtRawData) return initWithRawData(bytes, dataLen, width, height, bitsPerComponent, false);

    // The bytes decide: a .png name on JPEG data still loads.
    EImageFormat sniffed = detectFormat(bytes, dataLen);
    if (sniffed != kFmtUnKnown) format = sniffed;
    bool ok = false;
    switch (format) {
        case kFmtPng: ok = initWithPngData(bytes, dataLen); break;
        case kFmtJpg: ok = initWithJpgData(bytes, dataLen); break;
        case kFmtWebp: ok = initWithWebpData(bytes, dataLen); break;
        default: CCLog("CCImage: unknown or unsupported image format (%d bytes)", dataLen); break;
    }
    if (!ok) reset();
    return ok;
}

bool CCImage::initWithPngData(const unsigned char* data, int len) {
    png_image img;
    memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, (size_t)len)) {
        CCLog("CCImage: png header unreadable: %s", img.message);
        return false;
    }
    bool sourceAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_RGBA;
    if (!allocate((int)img.width, (int)img.height)) {
        png_image_free(&img);
        return false;
    }
    if (!png_image_finish_read(&img, nullptr, m_pData, 0, nullptr)) {
        CCLog("CCImage: png decode failed: %s", img.message);
        png_image_free(&img);
        return false;
    }
    m_bHasAlpha = true;
    m_bPreMulti = sourceAlpha;
    if (sourceAlpha) premultiply(m_pData, m_nWidth * m_nHeight);
    return true;
}

bool CCImage::initWithJpgData(const unsigned char* data, int len) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    memset(&err, 0, sizeof(err));
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.emit_message = jpegEmitMessage;
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), (unsigned long)len);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 || !allocate((int)cinfo.output_width, (int)cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    row.resize((size_t)cinfo.output_width * 3);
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
    if (!truncated) jpeg_finish_decompress(&cinfo);
    truncated = truncated || err.truncated;
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        CCLog("CCImage: jpeg data ends early");
        return false;
    }
    m_bHasAlpha = true;
    m_bPreMulti = false;
    return true;
}

bool CCImage::initWithWebpData(const unsigned char* data, int len) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, (size_t)len, &features) != VP8_STATUS_OK) {
        CCLog("CCImage: webp header unreadable");
        return false;
    }
    if (!allocate(features.width, features.height)) return false;
    size_t stride = (size_t)m_nWidth * 4;
    if (!WebPDecodeRGBAInto(data, (size_t)len, m_pData, stride * m_nHeight, (int)stride)) {
        CCLog("CCImage: webp decode failed");
        return false;
    }
    // The pixels are RGBA either way (alpha 255 when the stream has none);
    // the flag tells whether the stream carries alpha. Straight alpha.
    m_bHasAlpha = features.has_alpha != 0;
    m_bPreMulti = false;
    return true;
}

bool CCImage::initWithRawData(const unsigned char* data, int len, int width, int height, int bitsPerComponent,
                              bool preMulti) {
    if (bitsPerComponent != 8) {
        CCLog("CCImage: raw data must be 8 bits a component, got %d", bitsPerComponent);
        return false;
    }
    if (width <= 0 || height <= 0 || (long long)len < (long long)width * height * 4) {
        CCLog("CCImage: raw data of %d bytes is too short for %dx%d RGBA", len, width, height);
        return false;
    }
    if (!allocate(width, height)) return false;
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
            if (a == 0 || a == 255) continue;
            for (int k = 0; k < 3; ++k) rgb[i + k] = (unsigned char)std::min(255u, (rgb[i + k] * 255u + a / 2) / a);
        }
        src = rgb.data();
    } else if (isToRGB) {
        rgb.resize((size_t)m_nWidth * m_nHeight * 3);
        for (size_t i = 0, n = (size_t)m_nWidth * m_nHeight; i < n; ++i) memcpy(&rgb[i * 3], m_pData + i * 4, 3);
        img.format = PNG_FORMAT_RGB;
        src = rgb.data();
    }
    if (!png_image_write_to_file(&img, filePath, 0, src, 0, nullptr)) {
        CCLog("CCImage: cannot write %s: %s", filePath, img.message);
        return false;
    }
    return true;
}

NS_CC_END
