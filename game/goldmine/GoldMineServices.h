#pragma once
// Start-up wiring of the gold mine: the city's gold-mine seam is the
// controller (GoldMan2), and the gold-mine panels are installed for it.
// Installed once, for the process. Main thread only.

void InstallGoldMine();
// Puts the logging defaults back (tests).
void UninstallGoldMine();
