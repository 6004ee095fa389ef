// The start-up's wiring of the panel framework into the seams that reach
// it from below: toasts (CPrompt), the message box (CMessageBox, whose OK
// runs the request layer's exit paths), the buttons' sound (CSoundMgr), the
// widget library's top view (the panel manager's), closing all panels
// (CloseAllPanels) and fitting a panel's background to the screen.
// Installed once, for the process. Main thread only.
#pragma once

void InstallPanelServices();
// Puts the logging defaults back (tests).
void UninstallPanelServices();
