#pragma once
// The author's tools wired to the main window: its menu entries and its "Test files"
// button run the commands on the shown plan with the window's own hooks.
class TstarterForm;

void ConnectPlanTools(TstarterForm& form);
