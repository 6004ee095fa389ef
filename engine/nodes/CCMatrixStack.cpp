/*
 * Implements column-major 4x4 matrix helpers and three matrix stacks (model-view, projection,
 * texture) held in one function-local static, with a current-stack pointer that kmGLMatrixMode
 * selects. Push duplicates the top matrix. Load, multiply, translate and scale all change the top
 * of the current stack in place. Each stack starts with one identity matrix, and pop never removes
 * it, so there is always a top. kmGLFreeAll restores that starting state and selects model-view
 * again.
 */
#include "CCMatrixStack.h"

#include <cmath>
#include <cstring>
#include <vector>

NS_CC_BEGIN

void kmMat4Identity(kmMat4* out) {
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.f;
}

void kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b) {
    kmMat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.f;
            // Element (row, col) is stored at col * 4 + row, so this sums a[row][k] * b[k][col]
            // over k.
            for (int k = 0; k < 4; ++k) sum += a->mat[k * 4 + row] * b->mat[col * 4 + k];
            r.mat[col * 4 + row] = sum;
        }
    }
    *out = r;
}

void kmMat4Orthographic(kmMat4* out, float left, float right, float bottom, float top, float nearVal, float farVal) {
    kmMat4Identity(out);
    // Maps left..right onto -1..1: with left 0 and right 480, mat[0] is 2/480 and mat[12] is -1,
    // so x 0 maps to -1 and x 480 maps to 1. Equal bounds divide by zero.
    out->mat[0] = 2.f / (right - left);
    out->mat[5] = 2.f / (top - bottom);
    out->mat[10] = -2.f / (farVal - nearVal);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
}

void CGAffineToGL(const CCAffineTransform* t, float* m) {
    // a, b go into column 0, c, d into column 1 and tx, ty into column 3. The z row and column
    // stay identity.
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.f;
    m[10] = m[15] = 1.f;
    m[0] = t->a; m[4] = t->c; m[12] = t->tx;
    m[1] = t->b; m[5] = t->d; m[13] = t->ty;
}

void GLToCGAffine(const float* m, CCAffineTransform* t) {
    t->a = m[0]; t->c = m[4]; t->tx = m[12];
    t->b = m[1]; t->d = m[5]; t->ty = m[13];
}

namespace {

struct Stacks {
    std::vector<kmMat4> modelview{identity()};
    std::vector<kmMat4> projection{identity()};
    std::vector<kmMat4> texture{identity()};
    std::vector<kmMat4>* current = &modelview;

    static kmMat4 identity() {
        kmMat4 m;
        kmMat4Identity(&m);
        return m;
    }
};

Stacks& stacks() {
    static Stacks s;
    return s;
}

// Any mode other than projection or texture, including an unknown value, selects the model-view
// stack.
std::vector<kmMat4>& stackFor(unsigned int mode) {
    Stacks& s = stacks();
    if (mode == KM_GL_PROJECTION) return s.projection;
    if (mode == KM_GL_TEXTURE) return s.texture;
    return s.modelview;
}

kmMat4& top() { return stacks().current->back(); }

}  // namespace

void kmGLMatrixMode(unsigned int mode) { stacks().current = &stackFor(mode); }

void kmGLPushMatrix() {
    std::vector<kmMat4>& s = *stacks().current;
    s.push_back(s.back());
}

void kmGLPopMatrix() {
    std::vector<kmMat4>& s = *stacks().current;
    // The bottom matrix stays: an unbalanced pop must not empty the stack.
    if (s.size() > 1) s.pop_back();
}

void kmGLLoadIdentity() { kmMat4Identity(&top()); }

void kmGLLoadMatrix(const kmMat4* m) { top() = *m; }

// m multiplies on the right, so it acts in the local space of the matrix already on top.
void kmGLMultMatrix(const kmMat4* m) { kmMat4Multiply(&top(), &top(), m); }

void kmGLTranslatef(float x, float y, float z) {
    kmMat4 t;
    kmMat4Identity(&t);
    t.mat[12] = x; t.mat[13] = y; t.mat[14] = z;
    kmGLMultMatrix(&t);
}

void kmGLScalef(float x, float y, float z) {
    kmMat4 s;
    kmMat4Identity(&s);
    s.mat[0] = x; s.mat[5] = y; s.mat[10] = z;
    kmGLMultMatrix(&s);
}

// Reads the top of the named stack without changing which stack is current.
void kmGLGetMatrix(unsigned int mode, kmMat4* out) { *out = stackFor(mode).back(); }

int kmGLModelViewDepth() { return static_cast<int>(stacks().modelview.size()); }

void kmGLFreeAll() {
    Stacks& s = stacks();
    s.modelview.assign(1, Stacks::identity());
    s.projection.assign(1, Stacks::identity());
    s.texture.assign(1, Stacks::identity());
    s.current = &s.modelview;
}

NS_CC_END
