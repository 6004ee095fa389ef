/*
 * Holds one borrowed listener and formats an event only when the listener is set, into a 512-byte
 * buffer; vsnprintf cuts longer text short.
 */
#include "battle/BattleEvents.h"

#include <cstdarg>
#include <cstdio>

namespace {

BattleEventListener* g_listener = nullptr;

}  // namespace

void SetBattleEventListener(BattleEventListener* listener) { g_listener = listener; }

bool HasBattleEventListener() { return g_listener != nullptr; }

void BattleEvent(const char* format, ...) {
    if (!g_listener) return;
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_listener->onBattleEvent(text);
}
