#include "CCFrameCapture.h"

#include <cstring>
#include <vector>

#include "CCImage.h"
#include "CCLog.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

CCImage* ccReadPixelsToImage(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || !ccGLHasContext()) return nullptr;
    ccGLFlushPending();
    std::vector<unsigned char> rows((size_t)width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    ccGLCheckError("read pixels");
    // GL returns the bottom row first; images keep the top row first.
    std::vector<unsigned char> flipped(rows.size());
    size_t stride = (size_t)width * 4;
    for (int r = 0; r < height; ++r) memcpy(&flipped[(size_t)r * stride], &rows[(size_t)(height - 1 - r) * stride], stride);
    CCImage* image = new CCImage();
    if (!image->initWithImageData(flipped.data(), (int)flipped.size(), CCImage::kFmtRawData, width, height, 8)) {
        image->release();
        return nullptr;
    }
    return image;
}

CCImage* ccCaptureFrame() {
    if (!ccGLHasContext()) return nullptr;
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    return ccReadPixelsToImage(vp[0], vp[1], vp[2], vp[3]);
}

NS_CC_END
