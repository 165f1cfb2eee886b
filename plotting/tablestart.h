#pragma once
// The small dialog in which a pupil sets where a value table starts and how far apart
// its x values lie. It remembers the texts typed for the whole run, apart for tables
// of formulas and of parametric curves, so that the next table opens with them.
#include <functional>

#include <QDialog>
#include <QIcon>

#include "plotting/valuetable.h"

class QLabel;
class QPushButton;
class tnumberedit;

class Twaardenform : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 705;

    explicit Twaardenform(QWidget* parent = nullptr);

    // The caller copies its record in, sets ForCurve, calls dozetten, shows the dialog
    // and on OK copies StartRecord back.
    TValueTableStart StartRecord;
    bool ForCurve = false;

    void FormCreate();
    // Fills the fields: the remembered texts of the table kind, else the record's own
    // start and step.
    void dozetten();
    // OK: a step of 0 is refused with a warning; otherwise the record takes both
    // values and the texts are remembered. Returns true when the dialog may close.
    bool OKbtnClick();
    // OK is enabled exactly while both fields hold a number or an expression.
    void getalEdit1Change();
    // F1: the help page of the dialog's context.
    void HelpBtnClick();

    QLabel* Label1 = nullptr;
    tnumberedit* numberedit1 = nullptr;
    QLabel* Label2 = nullptr;
    tnumberedit* numberedit2 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Runs the start-values dialog modally; true on OK. Tests put a runner of their own.
using TStartDialogRunner = std::function<bool(Twaardenform&)>;
TStartDialogRunner SetStartDialogRunner(TStartDialogRunner runner);
bool RunStartDialog(Twaardenform& dialog);

// The pictures of the buttons beside a value table, drawn in code: the start-values
// dialog, back to the original start, one step back, one step forward, close.
enum class TTableGlyph { Start, Reset, Back, Forward, Close };
QIcon TableGlyph(TTableGlyph kind);
