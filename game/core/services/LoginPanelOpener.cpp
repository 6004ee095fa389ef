/*
 * Keeps the installed opener in the slot shared by its getter and setter; the default methods only
 * log which panel was requested.
 */
#include "core/services/LoginPanelOpener.h"

#include "core/services/SeamSlot.h"

namespace {

void standIn(const std::string& what) { LogSeamStandIn("login panels", what); }

}  // namespace

LoginPanelOpener* GetLoginPanelOpener() { return seamSlot<LoginPanelOpener>().get(); }

void SetLoginPanelOpener(LoginPanelOpener* opener) { seamSlot<LoginPanelOpener>().set(opener); }

// The auto-connect flag is ignored and not logged.
void LoginPanelOpener::showLoginPanel(bool) { standIn("login panel"); }

void LoginPanelOpener::showInputNamePanel() { standIn("account-name panel"); }
