#pragma once
// "Zipbestand maken": the plan and the files its items use packed into one archive next
// to the plan, after a plan test and a save; the author picks the files in a list.
#include <QDialog>
#include <QList>

#include "launcher/planwalks.h"
#include "launcher/zipfiles.h"

class QLabel;
class QPushButton;
class QTreeWidget;
struct TPlanToolsHost;
class tstartplanning;

// The plan's FullPath with ".zip"; only the file name is lower-cased, since a folder
// written in other letters need not exist.
QString ZipArchiveName(const QString& planFullPath);
// A file in the plan's folder or below it; only those start checked.
bool LiesInPlanFolder(const tbestand& entry);
// The entry's name in the archive: its way from the plan's folder ("/" between
// folders), or its bare name for a file outside it, so nothing unpacks above the folder.
QString ZipEntryName(const tbestand& entry);

// "Zip bestand maken": a list with check boxes, sorted by file name.
class Tmaakzipform : public QDialog {
public:
    explicit Tmaakzipform(QWidget* parent = nullptr);

    // One row per entry; the rows keep the entry's place in entries.
    void Fill(const QList<tbestand>& entries, const QString& archiveName);
    // The places in entries of the rows checked, in the order of entries.
    QList<int> CheckedEntries() const;

    QLabel* Label1;         // "Het Zip bestand %s zal worden aangemaakt."
    QTreeWidget* ListView1; // "Bestand", "Pad", "Datum", "Omvang"
    QPushButton* Annuleren;
    QPushButton* HelpBtn;
    QPushButton* ZipBtn;
};

// The command. Stops when the test finds problems, the author does not go on, or the
// plan could not be saved; otherwise the chosen files are packed and counted.
void RunZipCommand(tstartplanning& plan, TPlanToolsHost& host);
