#pragma once
// The start-up's wiring of the city into the seams that reach it from
// below: opening the main city (the data model's OpenMainCity) and the
// city's badges and refreshes (the request layer's badge flags of every
// reply, the data model's status, player-info and opened-functions
// refreshes). Installed once, for the process. Main thread only.

void InstallCityServices();
// Puts the logging defaults back (tests).
void UninstallCityServices();
