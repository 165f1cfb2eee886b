#pragma once
// "Functies van twee variabelen": z = f(x, y) of CurrentTwoVariableDocument as a
// surface seen from two angles (turned with two sliders; filled, gridded, with axes)
// and beside it as level curves in an x-y view that zooms, squares and traces a
// point with its (x; y; f) read-out in both views. The arithmetic is in
// analysis/xysurface.h and analysis/xylevels.h.
#include <functional>
#include <memory>

#include <QPointF>

#include "analysis/xylevels.h"
#include "analysis/xysurface.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoomrect.h"
#include "shell/topicform.h"

class QSlider;
class QSplitter;
class QToolButton;
class TPlotView;
class Tformule;

class Txyform : public TTopicForm {
public:
    static constexpr int HelpContext = 600;
    static constexpr Extended ZoomLimit = 5e9L;

    explicit Txyform(QWidget* parent = nullptr);
    ~Txyform() override;

    void prepareform();
    void geefcaption();
    void setpanels();
    void setbuttons();
    void tekenxy();  // the 3-D view
    void levels();   // the level view
    void formulebuttonClick(); // "voorschrift"
    void Zoom(bool out);       // "Inzoomen", "Uitzoomen"
    void origineel();          // "Originele assen"
    void maakvierkant();       // "Vierkant"
    void tekenpositiexy(Extended x, Extended y);
    void tekenpositielevel(Extended x, Extended y);
    bool TraceOn() const;

    // The mouse in the views (tests press here as the mouse does).
    void SurfacePress(QPoint pos);
    void LevelPress(QPoint pos);
    void LevelMove(QPoint pos);
    void LevelRelease(QPoint pos);

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

    // State of the last drawings.
    TSurfaceProjection Projection;
    TSurfaceGrid Surface;
    TSurfaceStats SurfaceStats;
    TLevelGrid LevelGrid;
    TLevelStats LevelStats;
    TViewBounds View{-2, 2, -2, 2};
    TAxesMapping LevelMapping;
    std::unique_ptr<t_assen> LevelAxes;
    TZoomRectangle ZoomRect;   // the selected zoom rectangle (Active while selected)
    TZoomRectangle Rubber;     // the rectangle being pulled
    bool Dragging = false;
    bool RubberShown = false;
    QString ReadoutText;       // the last read-out shown, empty when none
    bool SurfaceMarks = false; // the 3-D trace marks are shown

    // Runs the definition dialog of "voorschrift"; its modal result. Tests answer it.
    std::function<int(class Tdefxy2form&)> RunDefinition;

    QToolButton *formulebutton = nullptr, *SpeedButton1 = nullptr, *speedxconst = nullptr,
                *speedyconst = nullptr, *speedassen = nullptr, *speedgevuld = nullptr, *SpeedButton2 = nullptr,
                *inzoomButton = nullptr, *uitzoombutton = nullptr, *origineelbutton = nullptr,
                *Vierkantbutton = nullptr, *tracebutton = nullptr;
    QSplitter* Splitter2 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel4 = nullptr;
    TPlotView* PaintBox1 = nullptr;
    TPlotView* PaintBox3 = nullptr;
    Tformule* formule5 = nullptr;
    QSlider* LMDTrackBar1 = nullptr; // phi, -90 to 90
    QSlider* LMDTrackBar2 = nullptr; // theta, 0 to 180

private:
    void optionClicked();
    void showPanels();
    void tracezetten(Extended x, Extended y);
    void setLevelOverlay();
    int lineHeight_ = 16;
    int markSize_ = 24; // twice the text height of "H"
};

// Opens the topic (code 2005): the definition dialog first while the document is not
// complete. Tests run the window through `runWindow` instead of its modal showing.
void OpenTwoVariableTopic(std::function<void(TshoweditForm*)> runWindow = {});
