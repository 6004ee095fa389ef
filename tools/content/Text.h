// Labels drawn into pictures with FreeType from one font file (the
// generator's --font, DejaVu Sans Bold by default). Text is UTF-8; the
// measure is the advance width and the font's ascent and descent at the
// pixel size. One thread.
#pragma once

#include <string>

#include "Canvas.h"

namespace content {

enum class Align { Left, Centre, Right };

class TextPainter {
public:
    // Opens the font; ok() is false (with the reason on stderr) when it
    // cannot be opened, and every draw then does nothing.
    explicit TextPainter(const std::string& fontFile);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ok() const { return m_face != nullptr; }
    int width(const std::string& text, int pixelSize);
    // Draws with the baseline placed so the line's middle sits at y; x is
    // the left edge, the centre or the right edge by the alignment. With
    // an outline width above 0 a dark rim is drawn under the glyphs first.
    void draw(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, Rgba colour,
              Align align = Align::Centre, int outline = 0, Rgba outlineColour = Rgba(20, 24, 32));
    // The largest size up to pixelSize at which the text fits maxWidth.
    int fit(const std::string& text, int pixelSize, int maxWidth);

private:
    void* m_library = nullptr;
    void* m_face = nullptr;
};

}  // namespace content
