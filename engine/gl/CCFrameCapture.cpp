/*
 * Copies rendered pixels into new CCImage objects. ccReadPixelsToImage reads a framebuffer
 * rectangle with glReadPixels and reorders the rows so the top row comes first. ccCaptureFrame
 * uses the SDL view's own read-back when that view is ready, and otherwise reads the current
 * viewport through ccReadPixelsToImage.
 */
#include "CCFrameCapture.h"

#include <cstring>
#include <vector>

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCImage.h"
#include "CCLog.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

CCImage* ccReadPixelsToImage(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || !ccGLHasContext()) return nullptr;
    ccGLFlushPending();
    // Four bytes per pixel, so 100 by 50 needs 20000 bytes. A pack alignment of 1 keeps the rows
    // tightly packed, so the buffer holds width*4 bytes per row for any width.
    std::vector<unsigned char> rows((size_t)width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);   // back to GL's default
    ccGLCheckError("read pixels");
    // GL returns the bottom row first; images keep the top row first.
    std::vector<unsigned char> flipped(rows.size());
    size_t stride = (size_t)width * 4;
    // Image row r takes GL row height-1-r; with height 3, GL rows 2, 1, 0 become rows 0, 1, 2.
    for (int r = 0; r < height; ++r) memcpy(&flipped[(size_t)r * stride], &rows[(size_t)(height - 1 - r) * stride], stride);
    CCImage* image = new CCImage();
    // On failure the image's only reference is released.
    if (!image->initWithImageData(flipped.data(), (int)flipped.size(), CCImage::kFmtRawData, width, height, 8)) {
        image->release();
        return nullptr;
    }
    return image;
}

CCImage* ccCaptureFrame() {
    if (!ccGLHasContext()) return nullptr;
    // The window's own read-back when the director draws into the SDL view.
    CCEGLView* view = dynamic_cast<CCEGLView*>(CCDirector::sharedDirector()->getOpenGLView());
    if (view && view->isOpenGLReady()) {
        ccGLFlushPending();
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        if (!view->readPixels(rgba, w, h)) return nullptr;
        CCImage* image = new CCImage();
        if (!image->initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, w, h, 8)) {
            image->release();
            return nullptr;
        }
        return image;
    }
    // The viewport gives x, y, width and height; a zero-sized viewport makes ccReadPixelsToImage
    // return null.
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    return ccReadPixelsToImage(vp[0], vp[1], vp[2], vp[3]);
}

NS_CC_END
