#pragma once
// Start-up wiring of the gold mine: the city's gold-mine seam is the
// controller (GoldMan2), and the gold-mine panels are installed for it.
// Installed once, for the process. Main thread only.

void InstallGoldMine();
// Closes the gold-mine panels at once and puts the logging defaults back
// (tests: before the panel manager goes).
void UninstallGoldMine();
