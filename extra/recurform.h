#pragma once
// "Rijen": the window of the sequences topic. It shows the terms of
// CurrentSequenceDocument as markers with joining lines over f(x) and a curve, a list of
// the sequences with show check boxes, a table of the terms and up to three parameter
// sliders; it zooms, drags, sets the axes, edits f(x), the curve and the definitions,
// recolours a sequence, reads and saves ".disc" files, prints and copies, and opens the
// phase diagram of two sequences. The drawing itself is in extra/recurpicture.h.
#include <array>
#include <functional>
#include <vector>

#include <QDateTime>
#include <QPointer>

#include "extra/recurpicture.h"
#include "plotting/zoomrect.h"
#include "shell/topicform.h"

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class TDrawGrid;
class TFrame1;
class TPlotView;
class TrecurfaseForm;
class Tformule;

class Trecurform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1300;
    static constexpr int TableRows = 1000;
    static constexpr int CheckBoxSize = 15;

    explicit Trecurform(QWidget* parent = nullptr);
    ~Trecurform() override;

    // The opener's steps.
    void prepform();
    void prepareform();
    // Draws the picture into the back buffer and shows it; refreshes the phase window.
    void tekenenscherm();
    void origineel();
    void vulschuiven();
    void preparedrawgrids();
    void TekenenMetSchuif();
    void geefcaption();

    // Commands.
    void Zoom(bool out); // "Inzoomen", "Uitzoomen"
    void DefinitionClick();
    void FunctionClick();
    void CurveClick();
    void RemoveFunction();
    void RemoveCurve();
    void AxesClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void RebuildPhaseMenu();
    void PhaseDiagramClick();
    void ReleasePhaseWindow();
    // The sequence list: a press at a point of its viewport, as the mouse gives it.
    void ListPress(QPoint pos, Qt::MouseButton button);
    void ListDoubleClick();
    void ToggleShowGraph(int record);
    void ColourClick();              // "Kleur" of the popup sequence
    void SetConnectPoints(bool on);  // "Punten verbinden" / "Punten niet verbinden"
    // A slider frame's value text changed.
    void FrameEditChanged(int frame);
    // The picture (tests press here as the mouse does).
    void PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});
    void MoveTo(QPoint pos, Qt::MouseButtons buttons);
    void ReleaseAt(QPoint pos);
    // Terms for what the picture and the visible table rows show.
    void EnsureTerms();

    // Seams: the colour dialog and the clock of the double-click guard.
    std::function<bool(TColor& colour)> ChooseColour;
    std::function<QDateTime()> Clock;

    TViewBounds ViewBounds{-5, 25, -10, 10};
    bool NeedsRedraw = true;
    TSequenceDrawing Drawing;
    std::vector<int> VisibleColumns; // display records of table columns 1, 2, ...
    bool Prepared = false;
    bool SliderBusy = false;
    QPointer<TrecurfaseForm> PhaseWindow;
    int PopupSequence = -1; // display record of the open popup menu
    TBandMouse Mouse; // the zoom rectangle and the drag
    std::array<QString, 3> FrameParameter; // the parameter each slider frame moves

    // Controls.
    TPlotView* PaintBox1 = nullptr;
    std::array<TFrame1*, 3> Frames{}; // the first is the lowest
    TDrawGrid* DrawGrid2 = nullptr;    // the sequences
    TDrawGrid* DrawGrid1 = nullptr;    // the terms
    QWidget* RightPanel = nullptr;
    QSplitter* Splitter = nullptr;
    Tformule* Renderer = nullptr;      // hidden; lays out the formulas of the list
    QToolButton *asbutton = nullptr, *SpeedButton4 = nullptr, *Speedzoomuit21 = nullptr, *sleepbutton = nullptr,
                *SpeedButton3 = nullptr, *vergelijkingbutton = nullptr, *functiebutton = nullptr,
                *krommebutton = nullptr;
    QAction *OpenAction = nullptr, *SaveAction = nullptr, *SaveAsAction = nullptr, *PrintAction = nullptr,
            *DefinitionsAction = nullptr, *FunctionAction = nullptr, *RemoveFunctionAction = nullptr,
            *CurveAction = nullptr, *RemoveCurveAction = nullptr, *HelpAction = nullptr, *MainMenuAction = nullptr;
    QMenu* PhaseMenu = nullptr;
    QAction* DrawPhaseAction = nullptr;    // "Fase diagram tekenen"
    QAction* PhaseConnectAction = nullptr; // "Punten verbinden"
    QActionGroup* HorizontalGroup = nullptr;
    QActionGroup* VerticalGroup = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *ColourAction = nullptr, *ConnectAction = nullptr, *NoConnectAction = nullptr,
            *EditFormulasAction = nullptr;

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void parametersChanged();
    void itemRemoved(QAction* removeAction);
    void restoreAfterCancel();
    void showBand();
    void drawListCell(int row, const QRect& rect, QPainter& p);
    void drawTableCell(int col, int row, const QRect& rect, QPainter& p);
    QImage formulaImage(int record);
    int lastVisibleTableRow() const;
    void setRightPanelWidth();
    bool fillingSliders_ = false;
    QPoint lastListPress_;
    QDateTime lastListPressTime_;
};

// Opens the topic: on the first visit the definition dialog over the window, then the
// window.
void OpenSequencesTopic();
// How the topic runs its window: modally, unless a test puts a function here that looks
// at the window and closes it.
std::function<void(Trecurform*)>& SequencesWindowRunner();
