// The start-up's wiring of the UI helpers into the seams that reach them:
// the request layer's loading spinner becomes the loading indicator
// (CLoadingAction: one touch-lock count per request, the overlay after
// 1 s), and the notification helper's notice service becomes the
// platform's store (MDCNoticeHelper). Installed once, for the process.
// Main thread only.
#pragma once

void InstallUiServices();
// Puts the logging defaults back.
void UninstallUiServices();
