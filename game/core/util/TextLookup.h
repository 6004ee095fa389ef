#pragma once
// Display texts by key for the helpers of this rank (number and time
// texts). The text table sits a rank above, so it installs its lookup here
// at start-up (InstallTextLookup of the table registry). Until then, and
// after SetTextLookup(nullptr), a key stands for itself, as a key missing
// from the table does. Main thread only.

// Answers the display text of a key, never null; the text must stay valid
// for the rest of the process.
using TextLookupFn = const char* (*)(const char* key);

// Installs the lookup; null restores the default (the key itself).
void SetTextLookup(TextLookupFn lookup);
// The display text of key through the installed lookup; "" for null.
const char* LookupText(const char* key);
