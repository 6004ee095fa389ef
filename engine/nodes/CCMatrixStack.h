// A small model-view / projection matrix stack in the kmGL shape. visit()
// pushes the node's transform here; draw code reads the current matrices
// to build its MVP uniform. Main thread only; no GL calls.
#pragma once

#include "CCAffineTransform.h"

NS_CC_BEGIN

// Column-major 4x4 matrix, as GL uniforms expect.
struct kmMat4 {
    float mat[16];
};

enum { KM_GL_MODELVIEW = 0x1700, KM_GL_PROJECTION = 0x1701, KM_GL_TEXTURE = 0x1702 };

void kmMat4Identity(kmMat4* out);
// out = a * b (b applied first).
void kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);
void kmMat4Orthographic(kmMat4* out, float left, float right, float bottom, float top, float nearVal, float farVal);
// The 4x4 form of a 2D affine transform (z untouched).
void CGAffineToGL(const CCAffineTransform* t, float* m);
void GLToCGAffine(const float* m, CCAffineTransform* t);

void kmGLMatrixMode(unsigned int mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* m);
void kmGLMultMatrix(const kmMat4* m);
void kmGLTranslatef(float x, float y, float z);
void kmGLScalef(float x, float y, float z);
void kmGLGetMatrix(unsigned int mode, kmMat4* out);
// Depth of the model-view stack (1 when nothing is pushed); tests use it
// to prove visit() balances its pushes.
int kmGLModelViewDepth();
// Resets every stack to a single identity (director purge, tests).
void kmGLFreeAll();

NS_CC_END
