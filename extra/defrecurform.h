#pragma once
// "Rijen": the dialog in which the definition lines of the sequences topic are typed,
// one formula a row, with the index minimum, the index letter and the parameters. It
// edits a working copy of the current document and parses it after every edit, so a
// faulty line turns red at once; OK computes the copy and makes it
// CurrentSequenceDocument.
//
// The caller sets WorkingDocument (trecurobject::CreateCopy of the current one),
// calls prepareform and shows the dialog modally.
#include <memory>

#include "extra/recurobject.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/filechooser.h"
#include "plotting/keypad.h"
#include "plotting/listgrid.h"

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;
class Tformule;

class Tdefrecurform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 1300;
    // Heights of the dialog without its window frame: with parameters it must still fit
    // an 800x600 screen under the caption.
    static constexpr int HeightWithParameters = 560;
    static constexpr int HeightWithoutParameters = 455;

    explicit Tdefrecurform(QWidget* parent = nullptr);
    ~Tdefrecurform() override;

    std::unique_ptr<trecurobject> WorkingDocument;
    TParamList ParameterMemory;
    TDisplayMemory DisplayMemory;

    void prepareform();
    void toonparameters();
    void maakdrawgrid();
    void updatepanel();
    void geefcaption();
    void ShowIndexLetter();

    // What the controls do (tests press them through these, as the mouse does).
    void SelectCell(int col, int row); // a click on a cell of the line grid
    bool EditorOpen() const;
    void DeleteLine();
    void MoveLineUp();
    void MoveLineDown();
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void CloseClick(); // "Sluiten": as OK

    // The controls.
    TKeypad* Panel5 = nullptr;     // top keys
    TKeypad* SequenceKeys = nullptr;
    QToolButton* DeleteKey = nullptr;
    QToolButton* parameterbutton = nullptr;
    QToolButton* UpKey = nullptr;
    QToolButton* DownKey = nullptr;
    QLabel* MinimumLabel = nullptr;
    QSpinBox* IndexSpin = nullptr;
    QRadioButton* LetterN = nullptr;
    QRadioButton* LetterT = nullptr;
    TDrawGrid* DrawGrid2 = nullptr;
    Tformule* formule2 = nullptr;
    QWidget* Panel6 = nullptr;
    TParameterPanel Parameters;
    QPushButton* HelpBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKbtn = nullptr;
    QMenuBar* Menu = nullptr;
    QAction *NewAction = nullptr, *OpenAction = nullptr, *SaveAction = nullptr, *SaveAsAction = nullptr,
            *CloseAction = nullptr;

    // The row is drawn red: its line is faulty and neither empty nor a comment.
    bool RowFaulty(int row) const;
    // The mouse over the line grid: the hand above the marks and recurrence lines.
    Qt::CursorShape LineGridCursor(int col, int row) const;

protected:
    bool FormCloseQuery() override;
    void FormActivate() override;
    void FormClosed(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void parse();
    void keepEmptyLastLine();
    void moveLine(int step);
    void openEditor(int row);
    void closeEditor();
    void placeEditor();
    void editorChanged();
    void setMode(bool slider);
    void computeWorkingCopy();
    QImage lineImage(int row);
    void drawLineCell(int col, int row, const QRect& rect, QPainter& p);
    void replaceWorkingDocument(std::unique_ptr<trecurobject> doc);

    Tformule* renderer_ = nullptr; // lays out the lines' formulas for the grid
    int editRow_ = -1;
    bool preparing_ = false;
    int placedHeight_ = -1; // the height the dialog was last placed on the screen for
    bool editing_ = false;
    int modeShown_ = -1; // -1 none yet, 0 family, 1 slider
};

// The file dialog of ".disc" files, starting in DataFolder.
TFileDialogRequest DiscFileRequest(TFileDialogKind kind);
// "Open": the open dialog, starting with SequenceFileName, and the document read from
// the chosen file, which becomes SequenceFileName; null (after the reader's warning)
// when nothing was chosen or the file cannot be read, and the name stays.
std::unique_ptr<trecurobject> OpenDiscFile(QWidget* parent);

// "Bewaar als": the save dialog, starting with SequenceFileName; on OK the chosen name
// (with ".disc" put on when it has no extension) becomes SequenceFileName.
bool ChooseDiscFileName(QWidget* parent);
