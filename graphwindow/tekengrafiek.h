#pragma once
// The graph window: the main window of the graphing program, on the current graph
// document. Its toolbar and menus follow the settings profile; the picture is drawn
// into a back buffer with overlays for trace labels, point markers and the zoom
// rectangle; the document and its items are changed, saved and exported from here.
#include <array>
#include <functional>
#include <memory>

#include <QImage>
#include <QPointer>

#include "formula/extended.h"
#include "graphwindow/graphpicture.h"
#include "graphwindow/toolbarlayout.h"
#include "graphwindow/trace.h"
#include "plotting/axes.h"
#include "shell/showedit.h"

class QAction;
class QMenu;
class QScrollBar;
class QSplitter;
class QTimer;
class QToolButton;
class QVBoxLayout;
class tfunctie;
class tfunctielijst;
class tkromme;
class TGraphListWindow;
class TGraphValueTable;
class TGraphPaintBox;
class TGraphSliders;
class TGraphAnimation;
class TTextBoxCommands;

// A point marked in red on the graph (world coordinates).
struct TMarkedPoint {
    Extended X = 0, Y = 0;
};

class Ttekengrafiekform : public TshoweditForm {
    Q_OBJECT
public:
    explicit Ttekengrafiekform(QWidget* parent = nullptr);
    ~Ttekengrafiekform() override;

    // Preparation by the dispatcher, in this order, before the window is shown.
    void dosettings();
    void prepareform();

    void setvisible(const TButtonSet& buttons);
    void ArrangeToolbar();
    static constexpr int ToolbarRowHeight = 28; // a second row of buttons on a small screen
    void setbuttons();
    void zetbuttons();
    void geefcaption();
    void maakactievefunctie(int index);
    void updategrafieken(bool resetView);
    void updatelijst(bool create);
    void zetlijst(tfunctielijst& document);
    void zettabel();
    void showpoints(Extended x, Extended y);

    // Drawing.
    bool tekenfuncties();
    void updatescherm();
    void origineel();

    // Document commands.
    void Allesverwijderen1Click();
    void allesschoon(bool freeDocument);
    void Openen1Click();
    void Opslaab1Click();
    void OpslaanAls1Click();
    void Tabelimporteren1Click();
    // The import without its dialog: the rows of the text file `fileName`.
    void ImportTextTable(const QString& fileName);
    void Opslaanbitmap1Click();
    // The export without its dialog; `filterIndex` 1 is the BMP filter.
    bool ExportPicture(QString fileName, int filterIndex);
    void BitBtn4Click();
    void InstellenPrinter1Click();
    void BitBtn3Click();
    // The picture printing and the clipboard use: the window below the toolbar, framed.
    QImage WindowPicture(bool outerWidth);
    // Opens a graph file into the window, as "&Openen" does after its dialog.
    void OpenDocumentFile(const QString& fileName);

    // Item commands.
    void NieuweFormule1Click();
    void SpeedButton3Click();
    bool nieuweformule(tfunctielijst& document, bool sliderMode);
    void SpeedButton14Click();
    void SpeedButton8Click();
    void Wijzigen1Click();
    void Somgrafiek1Click(int tag);
    void Omzetten1Click(int tag);
    void SpeedButton12Click();
    void SpeedButton5Click();
    void Namenassen1Click();
    void Toename1Click();
    void Helling1Click();
    void Integreren1Click();
    void BitBtn1Click();
    void Info1Click();

    // View settings.
    void Vierkant1Click();
    void SetPlotStyle(int style);
    void SetPointDensity(int density);
    void ToggleLogAxis(bool horizontal);
    void ChangeLetterSize(bool larger);
    void Lijndikte1Click();
    void Lijndiktegrafiek1Click();
    void SetGridStyle(int style);
    void SpeedButton10Click();
    void Continue1Click(QAction* clicked = nullptr);
    void Eenfunctie1Click(QAction* clicked = nullptr);
    void Veeldecimalen1Click();

    // Side windows and docking.
    void SpeedButton6Click();
    void Verttabel1Click();
    void horizonTabelClick();
    void Panel1DockDrop();
    void Panel1UnDock();
    void tabelPanelUnDock();
    void OKBtnClick();

    // What the later parts of the window fill in: tracing, zooming and dragging,
    // animation, text boxes, sliders. Until then they do what their callers need:
    // tracing stops, nothing else happens.
    void tracesuit();
    void stopanimate();
    void vulschuiven();
    void tracezetten(int column);
    void tracedubbelzetten(int column);
    void zetrondje(const TMarkedPoint& point, QImage& saveBitmap, QPoint& savedAt, TColor colour);
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void PaintBox1MouseMove(Qt::MouseButtons buttons, int x, int y);
    void PaintBox1MouseUp(Qt::MouseButton button, int x, int y);

    // Tracing (tracewindow.cpp).
    void tracebuttonClick();
    void tracezoeken(int x, int y);
    void zettracevraag(int x, int y);
    void toonpunten(Extended x, Extended y);
    void showpuntentracekromme(Extended x, Extended y);
    void zettraces() {}
    TTraceView TraceView() const;
    TTraceMetrics TraceMetrics() const;
    // The sliders and the curve trace (tracewindow.cpp).
    void speed7click();
    void speed9click();
    bool CurveSliderShown() const;
    // The slider values were applied: the picture and the value tables follow.
    void SlidersApplied();
    // Zoom, scroll bars and dragging (zoomwindow.cpp).
    void SpeedButton1Click();
    void Speeduitzoomen1Click(); // zoom in ("Inzoomen")
    void Speedzoomuit21Click();  // zoom out ("Uitzoomen")
    void inzoomen();
    void Schuifbalken1Click();
    void zetscrollbars(bool show);
    void ScrollBar1Change();
    void ScrollBar3Change();
    void sleepbuttonClick();
    void DragTo(int x, int y);
    // Animation (graphwindow/animationwindow.cpp).
    void SpeedButton4Click();
    void startanimate();
    void volgendeanimate(); // one step; Timer1 runs it
    void Zeerlangzaam1Click(int speed); // the three speeds of the menu "Animatie"
    void Eenfunctie2Click(QAction* clicked = nullptr);
    void AnimationSpacePressed();
    void DrawAnimationTurtles(QPainter& painter);
    std::unique_ptr<TGraphAnimation> Animation;
    // Text boxes: "Tekst toevoegen", the popup menu of a box, new boxes and dragging.
    void Tekst1Click();
    // A press that PaintBox1MouseDown leaves to the boxes: a box under (x, y) gets its
    // menu (right button) or starts a drag (left); an empty spot gets a new box.
    void TextBoxPressed(bool rightButton, int x, int y);
    // A move during a box drag: true when it was one (the box follows the mouse).
    bool TextBoxMoved(Qt::MouseButtons buttons, int x, int y);
    std::unique_ptr<TTextBoxCommands> TextBoxes;
    bool TextBoxDragging = false;

    // The paint box's repaint (called from its paint event).
    void PaintBox1Paint(QPainter& painter);

    // Printing goes through the print preview; tests replace it.
    static void SetPicturePrinter(std::function<void(const QImage&)> printer);

    // ---- components ----
    QWidget* Panel3 = nullptr; // toolbar
    QWidget* Panel4 = nullptr;
    QWidget* horzPanel = nullptr;
    QSplitter* Splitter3 = nullptr; // between horzPanel and grafPanel
    QSplitter* grafPanel = nullptr;
    QWidget* tabelPanel = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel1 = nullptr;
    TGraphPaintBox* PaintBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QScrollBar* ScrollBar3 = nullptr;
    QVBoxLayout* SliderLayout = nullptr; // the parameter slider frames stand here
    QTimer* Timer1 = nullptr;

    std::array<QToolButton*, ToolbarButtonCount> Buttons{};
    QToolButton* SpeedButton2 = nullptr;  // "Alles verwijderen"
    QToolButton* SpeedButton13 = nullptr; // "Openen bestand"
    QToolButton* SpeedButton15 = nullptr; // "Bewaar bestand"
    QToolButton* BitBtn3 = nullptr;       // "Klembord"
    QToolButton* BitBtn4 = nullptr;       // "Printer"
    QToolButton* SpeedButton3 = nullptr;  // "Nieuw voorschrift"
    QToolButton* SpeedButton14 = nullptr; // "Nieuwe tabel"
    QToolButton* SpeedButton8 = nullptr;  // "Nieuwe kromme"
    QToolButton* SpeedButton5 = nullptr;  // "Assen instellen"
    QToolButton* Vierkantbutton = nullptr;
    QToolButton* Speedzoomuit21 = nullptr; // "Inzoomen"
    QToolButton* Speeduitzoomen1 = nullptr; // "Uitzoomen"
    QToolButton* sleepbutton = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "Origineel"
    QToolButton* SpeedButton4 = nullptr; // "Animatie"
    QToolButton* SpeedButton10 = nullptr; // "Toenamen diagram"
    QToolButton* tracebutton = nullptr;
    QToolButton* SpeedButton7 = nullptr; // "Trace kromme"
    QToolButton* SpeedButton9 = nullptr; // "Tabel bij trace kromme"
    QToolButton* SpeedButton12 = nullptr; // "Uitkomst en helling"
    QToolButton* SpeedButton6 = nullptr;  // "Lijst van formules en tabellen"
    QToolButton* editorbutton = nullptr;
    QToolButton* BitBtn1 = nullptr; // "Help"
    QToolButton* OKBtn = nullptr;   // "Sluiten"

    // Menus and their items.
    QMenu *Bestand1 = nullptr, *Invoer1 = nullptr, *Assen1 = nullptr, *Tabellen1 = nullptr, *Beeld1 = nullptr,
          *Extra1 = nullptr, *Help2 = nullptr;
    QMenu *Rooster1 = nullptr, *Tekenmode1 = nullptr, *Aantalpunten1 = nullptr, *Animatie1 = nullptr,
          *Trace1 = nullptr;
    QAction *Nieuw1 = nullptr, *Openen1 = nullptr, *Opslaan1 = nullptr, *OpslaanAls1 = nullptr,
            *Opslaanbitmap1 = nullptr, *InstellenPrinter1 = nullptr, *Einde1 = nullptr;
    QAction *NieuweFormule1 = nullptr, *NieuweTabel1 = nullptr, *NieuweKromme1 = nullptr, *Somgrafiek1 = nullptr,
            *Verschilgrafiek1 = nullptr, *Wijzigen1 = nullptr, *Allesverwijderen1 = nullptr;
    QAction *Assen2 = nullptr, *Namenassen1 = nullptr, *Vierkant1 = nullptr, *LogSeparator = nullptr,
            *xaslogaritmisch1 = nullptr, *yaslogaritmisch1 = nullptr, *Groterletters1 = nullptr,
            *Kleinereletters1 = nullptr, *Lijndikte1 = nullptr, *Geen1 = nullptr, *Stippen1 = nullptr,
            *Lijnen1 = nullptr;
    QAction *horizonTabel = nullptr, *Verttabel1 = nullptr, *Omzetten1 = nullptr, *Fitten1 = nullptr,
            *Tabelimporteren1 = nullptr;
    QAction *Grafiek1 = nullptr, *Schuifbalken1 = nullptr, *Teksttoevoegen1 = nullptr, *Lijnplot1 = nullptr,
            *Puntplot1 = nullptr, *Randomplot1 = nullptr, *Binaryplot1 = nullptr, *Eenpaarpunten1 = nullptr,
            *Normaal1 = nullptr, *Veelpunten1 = nullptr, *Zeerlangzaam1 = nullptr, *Langzaam1 = nullptr,
            *Normaal2 = nullptr, *Eenfunctie2 = nullptr, *Tegelijk2 = nullptr, *Lijndiktegrafiek1 = nullptr,
            *Continue1 = nullptr, *Stapjes1 = nullptr, *Eenfunctie1 = nullptr, *Tegelijk1 = nullptr,
            *Veeldecimalen1 = nullptr;
    QAction *Toename1 = nullptr, *Helling1 = nullptr, *Integreren1 = nullptr, *Help1 = nullptr, *Info1 = nullptr;

    // ---- window state ----
    TViewBounds View;
    TViewBounds ScrollBase;
    QImage BackBuffer; // the picture with the overlays now drawn
    QImage CleanImage; // the last complete drawing
    TAxesMapping Mapping;
    int LeftMargin = 0, BottomMargin = 0;
    TFamilyPalette FamilyPalette;
    int LabelHeight = 0, LabelOffset = 0, DotRadius = 0, MarkerRadius = 0, LineHeight = 0;
    Extended TraceStep = 0;
    int TraceDecimals = 2;
    Extended ListTableStart = NoValue, ListTableStep = NoValue;

    QPointer<TGraphListWindow> ListWindow;
    QPointer<TGraphValueTable> VerticalTableWindow;
    QPointer<TGraphValueTable> HorizontalTableWindow;
    QPointer<QWidget> CurveTableWindow;

    // Overlays: wanted by their owners, drawn as kept here.
    bool FullRefresh = false;
    bool TraceOn = false, TraceLabelShown = false;
    int TraceColumn = 0, LastTraceColumn = -1;
    tfunctie* TraceFunction = nullptr;
    tfunctie* LastTraceFunction = nullptr;
    bool ListPointShown = false, ListPointDrawn = false;
    TMarkedPoint ListPoint, ListPointDrawnAt;
    bool CurvePointShown = false, CurvePointDrawn = false;
    TMarkedPoint CurvePoint, CurvePointDrawnAt;
    bool ZoomRectShown = false, ZoomRectDrawn = false;
    QRect ZoomRect, ZoomRectDrawnRect;
    QImage ListMarkerSave, CurveMarkerSave; // 11 x 11 pixels under the markers
    QPoint ListMarkerAt, CurveMarkerAt;
    // The one-function trace label lies over the back buffer on the screen only.
    QImage ScreenLabels; // transparent, the paint box's size
    QRect LabelSaveRect;
    bool Dragging = false;
    bool RubberBand = false;
    QPoint MouseAnchor;
    TGraphSliders* Sliders = nullptr; // the parameter frames and the curve slider

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildToolbar();
    void BuildMenus();
    void BuildPanels();
    void BuildAnimationAndTextBoxes();
    QToolButton* MakeButton(TToolbarButton which, const QString& hint, void (Ttekengrafiekform::*click)());
    void CheckOne(std::initializer_list<QAction*> items, QAction* checked);
    void SetDocument(std::unique_ptr<tfunctielijst> document);
    void NewDocumentFromProfile();
    void SaveDocumentTo(const QString& fileName);
    void RefillValueTables();
    void RemoveCurvesAndFormulas();
    void ReplaceAxes(std::unique_ptr<t_assen> axes);
    void ApplyTableRange(Extended lo, Extended hi, const tfunctie* table);
    void OpenAnalysisFromWindow(int code, bool hideList);
    void FreeSideTable(QPointer<TGraphValueTable>& table, QWidget* panel);
    void FreeListWindow();
    // Connects the trace, zoom and slider commands; once, from the constructor.
    void WireTraceZoomAndSliders();
    void ZoomDone();

    bool painting_ = false;
};

Ttekengrafiekform* CurrentGraphWindow(); // the open graph window, or null

// Fills the window's hooks of the sum, table and values dialogs that are still empty.
void RegisterGraphWindowDialogs();

// Opens the graph window on the current document, as the dispatcher does for its code.
void OpenGraphWindow();
