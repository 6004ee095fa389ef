// Render passes: each draws one look of a glyph (its fill, its outline or
// its shadow) into the glyph's bitmap in its colour and blender. A font's
// passes run in order over one bitmap.
//
// pre_render() takes a private copy of the glyph and measures it (the
// control box, 26.6 pixels, FreeType's upward y); post_render() draws the
// copy into the bitmap over the union box of all passes and frees the copy.
// Outline passes work on outline glyphs, bitmap passes on fixed-size
// strike glyphs (1-bit only). Main thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include "Bitmap.h"
#include "PixelBlender.h"

namespace dfont {

struct RenderPassParam {
    ColorRGBA color;
    EBlenderType blender = ReplaceBlenderType;
    int offset_x = 0;   // whole pixels, right
    int offset_y = 0;   // whole pixels, up
    bool stroke = false;
    long stroke_radius = 0;   // 26.6: 64 per pixel
};

class IRenderPass {
public:
    virtual ~IRenderPass() = default;
    virtual void init(const RenderPassParam& param) = 0;
    // 0 on success; the copy is kept until post_render() or reset().
    virtual int pre_render(FT_Glyph& glyph) = 0;
    virtual int post_render(IBitmap* bitmap, const FT_BBox& box) = 0;
    virtual const IPixelBlender* blender() const = 0;
    virtual ColorRGBA color() const = 0;
    virtual FT_Vector translate() const = 0;   // whole pixels
    virtual const FT_BBox& cbox() const = 0;
    virtual bool stroke() const = 0;
    virtual long stroke_radius() const = 0;
    // Frees the glyph copy and measures nothing.
    virtual void reset() = 0;
    virtual void set_cbox(const FT_BBox& box) = 0;
    virtual void set_color(const ColorRGBA& color) = 0;
    virtual void set_translate(int x, int y) = 0;
    virtual void set_stroke(bool stroke) = 0;
    virtual void set_stroke_radius(long radius) = 0;
    virtual void set_blender(EBlenderType type) = 0;

protected:
    virtual int pre_render_impl() = 0;
    virtual int post_render_impl(IBitmap* bitmap, const FT_BBox& box) = 0;
};

class BaseRenderPass : public IRenderPass {
public:
    BaseRenderPass();
    ~BaseRenderPass() override;
    BaseRenderPass(const BaseRenderPass&) = delete;
    BaseRenderPass& operator=(const BaseRenderPass&) = delete;

    void init(const RenderPassParam& param) override;
    int pre_render(FT_Glyph& glyph) override;
    int post_render(IBitmap* bitmap, const FT_BBox& box) override;
    const IPixelBlender* blender() const override { return m_blender; }
    ColorRGBA color() const override { return m_color; }
    FT_Vector translate() const override;
    const FT_BBox& cbox() const override { return m_cbox; }
    bool stroke() const override { return m_stroke; }
    long stroke_radius() const override { return m_strokeRadius; }
    void reset() override;
    void set_cbox(const FT_BBox& box) override { m_cbox = box; }
    void set_color(const ColorRGBA& color) override { m_color = color; }
    void set_translate(int x, int y) override;
    void set_stroke(bool stroke) override { m_stroke = stroke; }
    void set_stroke_radius(long radius) override { m_strokeRadius = radius; }
    void set_blender(EBlenderType type) override;

protected:
    // Blends the pass colour, its alpha scaled by coverage (0-255), into
    // the unit at inner (x, y).
    void blend_at(IBitmap* bitmap, int x, int y, int coverage) const;

    ColorRGBA m_color;
    FT_BBox m_cbox;
    FT_Glyph m_glyph = nullptr;   // the working copy, between pre and post
    int m_offsetX = 0;
    int m_offsetY = 0;
    bool m_stroke = false;
    long m_strokeRadius = 0;
    const IPixelBlender* m_blender = nullptr;
};

// Outline glyphs: stroked to their outside border when stroking, moved by
// the offset, rendered anti-aliased span by span.
class OutlineRenderPass : public BaseRenderPass {
protected:
    int pre_render_impl() override;
    int post_render_impl(IBitmap* bitmap, const FT_BBox& box) override;
    virtual int decorate();
    virtual int transform();
};

// Fixed-size strike glyphs (1-bit): the set pixels, or when stroking the
// ring of pixels around them (padding included).
class BitmapRenderPass : public BaseRenderPass {
protected:
    int pre_render_impl() override;
    int post_render_impl(IBitmap* bitmap, const FT_BBox& box) override;
    virtual int _render(IBitmap* bitmap, const FT_BBox& box, FT_BitmapGlyph glyph, bool stroke);
};

}  // namespace dfont
