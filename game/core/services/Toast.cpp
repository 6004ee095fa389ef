/*
 * Keeps the toast in its seam slot; the base show logs the text and colour instead of showing
 * anything.
 */
#include "core/services/Toast.h"

#include "core/services/SeamSlot.h"

Toast* GetToast() { return seamSlot<Toast>().get(); }

void SetToast(Toast* toast) { seamSlot<Toast>().set(toast); }

void Toast::show(const char* text, const cocos2d::ccColor3B& colour) {
    // The components are written as numbers, so a red toast logs as "text" (255,0,0).
    LogSeamStandIn("toast", "\"" + std::string(text ? text : "") + "\" (" + std::to_string(colour.r) + "," +
                                std::to_string(colour.g) + "," + std::to_string(colour.b) + ")");
}
