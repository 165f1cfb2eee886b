#pragma once
// "Overzicht maken": one rich-text document of a whole plan (item names, pages, on-top
// documents and, at the end, the files the items use in sorted order).
#include <functional>

#include <QDialog>

#include "launcher/planwalks.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TRichDocument;
class TRichStyleSheet;
struct TPlanToolsHost;
class tstartplanning;

class Toverzichtform : public QDialog {
public:
    explicit Toverzichtform(QWidget* parent = nullptr);
    TOverviewOptions Options() const;

    QLabel* Label1;       // "Opnemen in het overzicht"
    QCheckBox* CheckBox1; // "Tekstvenster"
    QCheckBox* CheckBox2; // "Gelinkte bestanden"
    QCheckBox* CheckBox3; // "On-top teksten"
    QCheckBox* CheckBox4; // "Gelinkte brivantoen"
    QPushButton* Annuleren;
    QPushButton* HelpBtn;
    QPushButton* OKBtn;
};

// The overview of plan appended to doc: the walk's items, then every file name the
// items use, sorted, one paragraph each in text style 1.
void BuildPlanOverview(tstartplanning& plan, const TOverviewOptions& options, TRichDocument& doc,
    const TRichStyleSheet& sheet);

// Makes the window the overview is shown in, has fill write the overview into the
// window's document with the window's style sheet, and shows it modally. The main
// window passes its rich-text editor window.
using TOverviewFill = std::function<void(TRichDocument& doc, const TRichStyleSheet& sheet)>;
using TOverviewViewer = std::function<void(const TOverviewFill& fill)>;

// The command: the dialog, then the overview in the viewer (a plain editor window when
// none is given).
void RunOverviewCommand(tstartplanning& plan, TPlanToolsHost& host, const TOverviewViewer& viewer = {});
