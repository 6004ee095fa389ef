// Where the generator writes: files under one root folder (normally
// resources/), each written whole, with the parent folders made on the
// way. It remembers every file it wrote and the size of every picture, so
// the layouts can size image widgets from the pictures themselves and the
// manifest can list what the generator owns. One thread.
#pragma once

#include <map>
#include <string>

#include "Canvas.h"

namespace content {

struct Size {
    int width = 0, height = 0;
};

class Output {
public:
    explicit Output(std::string root);

    const std::string& root() const { return m_root; }
    // False, with the reason on stderr, when the file cannot be written.
    bool text(const std::string& relative, const std::string& body);
    bool bytes(const std::string& relative, const std::string& body);
    // PNG (RGB when every pixel is opaque, else RGBA), highest compression.
    bool png(const std::string& relative, const Canvas& canvas);
    // JPEG of an opaque picture at the given quality.
    bool jpeg(const std::string& relative, const Canvas& canvas, int quality = 80);

    // Size of a picture written before; a zero size when none was.
    Size imageSize(const std::string& relative) const;
    bool hasImage(const std::string& relative) const { return m_images.count(relative) != 0; }
    // Every file written, sorted, one per line with its byte count.
    std::string manifest() const;
    size_t failures() const { return m_failures; }

private:
    bool write(const std::string& relative, const std::string& body);

    std::string m_root;
    std::map<std::string, size_t> m_files;
    std::map<std::string, Size> m_images;
    size_t m_failures = 0;
};

}  // namespace content
