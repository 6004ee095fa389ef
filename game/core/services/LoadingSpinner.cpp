/*
 * Keeps the installed spinner in the slot shared by its getter and setter; the default start and
 * stop only log "on" or "off".
 */
#include "core/services/LoadingSpinner.h"

#include "core/services/SeamSlot.h"

LoadingSpinner* GetLoadingSpinner() { return seamSlot<LoadingSpinner>().get(); }

void SetLoadingSpinner(LoadingSpinner* spinner) { seamSlot<LoadingSpinner>().set(spinner); }

void LoadingSpinner::start() { LogSeamStandIn("loading spinner", "on"); }

void LoadingSpinner::stop() { LogSeamStandIn("loading spinner", "off"); }
