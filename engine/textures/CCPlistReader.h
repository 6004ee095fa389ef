// Reads XML property lists (sprite sheets, animation lists) into engine
// containers: dict -> CCDictionary, array -> CCArray, string/integer/real/
// date/data -> CCString, true/false -> CCString "1"/"0" (the way the
// engine's plist users read them). Main thread only.
#pragma once

#include <string>

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCGeometry.h"

NS_CC_BEGIN

// The root dictionary (autoreleased), or null with one log line when the
// file is missing, is not XML or has no dict at its root.
CCDictionary* ccDictionaryWithContentsOfFile(const char* fileName);
CCDictionary* ccDictionaryWithPlistData(const char* data, size_t length, const char* nameForLog);

// Parses "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; malformed text gives zeros.
CCPoint ccPointFromString(const char* text);
CCSize ccSizeFromString(const char* text);
CCRect ccRectFromString(const char* text);

NS_CC_END
