// Decoded pixel data: PNG, JPEG, WebP or raw RGBA8888. Decoded images are
// always 8 bits a component in RGBA order (grey and RGB sources are expanded).
// PNG and JPEG always report alpha; their pixels are premultiplied only when
// the source carries alpha. WebP reports alpha only when its bitstream has
// it (straight alpha); raw data reports alpha, not premultiplied. Main
// thread or any thread (no GL).
//
// Sizes are checked before any pixel memory is taken: each side at most
// the largest texture of the GL context current on the calling thread
// (8192 without one), and at most 64 MB of RGBA pixels. A refused size,
// bad data or memory that cannot be had is one log line and no image.
#pragma once

#include <string>

#include "CCObject.h"

NS_CC_BEGIN

class CCImage : public CCObject {
public:
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtWebp,
        kFmtRawData,
        kFmtUnKnown
    };

    CCImage();
    ~CCImage() override;

    // Reads the file through the search paths; the format follows the
    // file's contents (magic bytes), not its name.
    bool initWithImageFile(const char* path, EImageFormat format = kFmtPng);
    // A full path, read as is.
    bool initWithImageFileThreadSafe(const char* fullPath, EImageFormat format = kFmtPng);
    // Raw data: width x height pixels, bitsPerComponent 8 (RGBA). For the
    // encoded formats, kFmtUnKnown sniffs the magic bytes. Null data or a
    // length <= 0 fails; so does any decode error (one log line).
    bool initWithImageData(void* data, int dataLen, EImageFormat format = kFmtUnKnown, int width = 0,
                           int height = 0, int bitsPerComponent = 8);

    unsigned char* getData() { return m_pData; }
    int getDataLen() const { return m_nWidth * m_nHeight * 4; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }
    unsigned short getWidth() const { return m_nWidth; }
    unsigned short getHeight() const { return m_nHeight; }
    int getBitsPerComponent() const { return m_nBitsPerComponent; }

    // Writes a PNG (or a JPEG when the name ends in .jpg/.jpeg). With
    // isToRGB the alpha channel is dropped. False with one log line on
    // failure.
    bool saveToFile(const char* filePath, bool isToRGB = true);

    // Which encoded format the bytes start with (kFmtUnKnown otherwise).
    static EImageFormat detectFormat(const unsigned char* data, int len);

    // The size rules above, for anything that makes RGBA pixels (decoders,
    // rendered text): false with the reason in *why when a picture of this
    // size may not be made. The calling thread's GL context decides the
    // largest side (largestSide()).
    static bool isSizeAllowed(long long width, long long height, std::string* why);
    static int largestSide();

protected:
    // Each decoder leaves the reason for a failure in *why; the callers
    // above log it once.
    bool decode(const unsigned char* data, int dataLen, EImageFormat format, int width, int height,
                int bitsPerComponent, std::string* why);
    bool initWithPngData(const unsigned char* data, int len, std::string* why);
    bool initWithJpgData(const unsigned char* data, int len, std::string* why);
    bool initWithWebpData(const unsigned char* data, int len, std::string* why);
    bool initWithRawData(const unsigned char* data, int len, int width, int height, int bitsPerComponent,
                         bool preMulti, std::string* why);
    void reset();
    bool allocate(long long width, long long height, std::string* why);

    unsigned char* m_pData = nullptr;
    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
};

NS_CC_END
