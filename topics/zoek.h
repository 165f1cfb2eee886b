#pragma once
// The find-the-formula window: the graph of a hidden formula, the pupil's attempts
// drawn over it and checked, a bouncing "Goed!!!" or "Fout!!!", a side panel with the
// attempts, a hint table of the hidden formula and the scores. It also shows one
// exercise as a preview for the exercise dialog (single-graph mode). The numbers come
// from topics/zoekmodel.h.
#include <memory>
#include <vector>

#include "plotting/axes.h"
#include "plotting/valuetable.h"
#include "plotting/zoeklijst.h"
#include "shell/topicform.h"
#include "topics/zoekmodel.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTimer;
class TAutoRepeat;
class TDrawGrid;
class TKeyButton;
class TKeypad;
class TPlotView;
class Tformule;

class TZoekform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextFind = 13;
    static constexpr int HintRowsMinusOne = 10;

    explicit TZoekform(QWidget* parent = nullptr);
    ~TZoekform() override;

    // Entry.
    void prepareform();
    void maakunvisible();
    // ComboBox1 from the list: with `nonEmptyOnly` only categories holding exercises,
    // named " " + name; otherwise every category by its name.
    void FillCategories(tzoeklijst& list, bool nonEmptyOnly);

    // Choosing and playing.
    void zetmax();
    void checkfunctie();
    void startzoeken();
    void geeffunctie();
    void maakvierkant();
    void maakstrepen();
    void tekenf();
    void plotbuttonClick();
    void nieuwepogingClick();
    void volgendebuttonClick();
    void startnieuweopgave();
    void SpeedButton5Click();
    void maaknieuwezoekfunctie();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void speedbutton1Click();
    void Formule1correct();
    void Timer1Timer();
    void ScrollBarChange();

    // The hint table.
    void bepaalstartwaarden();
    void preparetabel();
    void showpoints(int row);
    void HintStep(int direction);
    void HintMouseDown(int row, bool right);
    bool HintKeyDown(int key);
    void SpeedButton6Click();
    void SpeedButton7Click();

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override; // the window below the toolbar, framed

    // Components (captions are the user interface).
    QToolButton* SpeedButton15 = nullptr; // "Openen bestand"
    QToolButton* SpeedButton5 = nullptr;  // "Elkaar formules opgeven"
    QToolButton* SpeedButton10 = nullptr; // "Lijst van formules en tabellen"
    TPlotView* PaintBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr; // vertical
    QScrollBar* ScrollBar3 = nullptr; // horizontal
    QWidget* Panel7 = nullptr;        // the choice panel
    QComboBox* ComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* Label1 = nullptr; // "Dit voorschrift is al gedaan"
    QLabel* Label2 = nullptr; // "Kies een opdracht"
    QLabel* Label6 = nullptr; // "van  N"
    QPushButton* BitBtn5 = nullptr; // "Start "
    QGroupBox* GroupBox1 = nullptr;
    Tformule* Formule1 = nullptr;
    TKeypad* Keypad = nullptr;
    TKeyButton* SpeedButton32 = nullptr; // the horizontal name
    TKeyButton* SpeedButton9 = nullptr;  // the vertical name ("yis" 2 only)
    TKeyButton* SpeedButton1 = nullptr;  // "Formule wissen"
    QPushButton* plotbutton = nullptr;
    QPushButton* nieuwepoging = nullptr;   // "Nieuwe Poging"
    QPushButton* volgendebutton = nullptr; // "Volgende"
    QToolButton* SpeedButton16 = nullptr;  // "Wis pogingen"
    QWidget* PaintBox2 = nullptr;          // the banner
    QTimer* Timer1 = nullptr;
    QWidget* Panel2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QListView* ListBox1 = nullptr;
    QStandardItemModel* ListModel = nullptr;
    TDrawGrid* DrawGrid2 = nullptr; // the hint table
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr; // "Origineel"
    QToolButton* SpeedButton13 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    TAutoRepeat* Timer2 = nullptr;
    TDrawGrid* DrawGrid1 = nullptr; // the scores

    // State.
    TZoekView View;
    TZoekView StartView;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    std::vector<std::unique_ptr<tfunctie>> Attempts;
    std::vector<const tfunctie*> DrawnAttempts;
    TZoekGame Game;
    TBannerMotion Banner;
    QImage BannerBitmap;
    int SetCount = 0;
    tzoekfunctie* Listed = nullptr;
    tzoekfunctie* Chosen = nullptr;
    std::unique_ptr<tzoekfunctie> Working;
    bool SingleGraph = false;
    // The control checks its formula at every paint: an attempt plotted is not offered
    // again until the formula is edited.
    bool PlotWaitsForEdit = false;
    TValueTableStart HintStart;
    int HintDecimals = 2;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    tzoeklijst::TExercises* Category() const;
    void AddScoreRows();
    void DrawBanner();
    void SizeHintGrid();
    QString BannerText() const;
};

// Opens the window for the pupil on ExerciseList (the built-in list when there is none).
void OpenFindFormulaTopic();
