// The engine's log. Every line goes to stderr and, when set, to a sink that
// tests use to read what was logged. Main thread or worker: the sink is
// called under a lock.
#pragma once

#include <functional>
#include <string>

#include "ccMacros.h"

NS_CC_BEGIN

void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes a ready line without treating it as a format.
void CCLogText(const std::string& line);

using CCLogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty sink restores the default (stderr only).
void CCLogSetSink(CCLogSink sink);
// Silences stderr (the sink still sees every line); tests use it to keep
// expected failures out of the output.
void CCLogSetQuiet(bool quiet);

// Debug lines (whole reply bodies, traces) are written only at the debug
// level: CLIENT_LOG=debug in the environment (read on first use), or
// CCLogSetDebug. Below it a debug line is not even formatted.
bool CCLogDebugEnabled();
void CCLogSetDebug(bool on);
void CCLogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

NS_CC_END

#define CCLOG(...) cocos2d::CCLog(__VA_ARGS__)
#define CCLOGINFO(...) cocos2d::CCLog(__VA_ARGS__)
#define CCLOGERROR(...) cocos2d::CCLog(__VA_ARGS__)
#define CCLOGWARN(...) cocos2d::CCLog(__VA_ARGS__)
