// Script-side logging: scripts call MsgPrinter.show(text).
#pragma once

class MsgPrinter {
public:
    // Logs "[Lua] <text>".
    static void show(const char* text);
};
