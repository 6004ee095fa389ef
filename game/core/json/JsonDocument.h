#pragma once
// Parsing into RapidJSON's document the way the game reads JSON, for the
// .cpp files that parse with it (the JSON facade, the layout file reader).
// Never include this from a header: the library is header-only and its
// templates are heavy.
//
// RapidJSON 1.1 offsets the null pointer of a stack it has not allocated yet
// (harmless, but undefined, and clang's sanitizer stops on it). The standard
// headers it uses come first, so the exemption covers its own code only.
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iosfwd>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace cs {

// Deeper documents are refused: what walks a document recurses once per
// level, and jsoncpp (which reads what is refused here) stops at 1000.
const int kJsonDocumentMaxDepth = 500;

// Parses text (NUL-terminated) into doc: a byte order mark skipped,
// comments and trailing commas allowed, numbers to full precision. False,
// doc left null, for text that is not JSON and for what only jsoncpp's
// lenient reader takes: text after the value, numbers such as "01", "1." or
// "+1", raw control characters inside texts, surrogate escapes out of
// pairs, numbers past the double range, line comments ended by a lone
// carriage return, nesting deeper than the bound.
// Duplicate names are kept as they came.
bool parseJsonDocument(const char* text, rapidjson::Document& doc);
// The same in place: text is overwritten and doc's texts point into it.
bool parseJsonDocumentInPlace(char* text, rapidjson::Document& doc);

}  // namespace cs
