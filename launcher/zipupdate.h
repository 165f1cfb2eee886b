#pragma once
// A plan's update from the web: the package named after the plan is fetched from the
// plan's update address, kept beside the plan, checked whole, unpacked into the plan's
// folder and the plan read again. Nothing changes unless the whole package is sound.
#include <functional>
#include <memory>

#include <QString>

class tstartplanning;
struct TPlanToolsHost;

// The package's address: the update address with "/" for "\", "http://" when it names
// no scheme and a closing "/", then the plan's file name with ".zip"; all lower case.
QString UpdatePackageAddress(const QString& updateAddress, const QString& planFileName);

enum class TUpdateResult {
    Updated,  // the package was unpacked over the plan's folder
    NoUpdate, // no package to be had (no answer, not 2xx, too large, a web plan)
    Refused,  // a package that fails the checks or cannot be unpacked; nothing changed
};
TUpdateResult FetchPlanUpdate(const tstartplanning& plan);

// The plan read again from its file after an update: it keeps the plan that opened it
// and is marked modified. Null when the file cannot be read.
std::unique_ptr<tstartplanning> ReloadUpdatedPlan(const tstartplanning& plan);

// What the update command needs of the main window besides the tools' hooks.
struct TUpdateHooks {
    std::function<bool()> keepOrSaveModified;                    // false: the author cancelled
    std::function<void(std::unique_ptr<tstartplanning>)> replacePlan; // the new plan shown
};

// "Controleer updates" and "Update".
void RunPlanUpdate(tstartplanning& plan, TPlanToolsHost& host, const TUpdateHooks& hooks);
// "Update adres": the address edited in an input box (caption is the entry's caption).
void RunUpdateAddress(tstartplanning& plan, const QString& caption);
