#pragma once
// The finance window: compound interest and present value ("Rente"), compounding
// per year, quarter, month ... ("Termijnen"), annuities ("Annuiteit"), bonds
// ("Obligatie"), life insurance ("Levensverzekering") and survival graphs
// ("Overlevingsgrafieken"), one tab each. The numbers come from geldmodel.h and
// lifetable.h; this class holds the widgets, wires their events and draws.
#include <memory>
#include <vector>

#include <QPointer>

#include "extra/geldmodel.h"
#include "extra/lifechart.h"
#include "extra/lifetable.h"
#include "plotting/axes.h"
#include "plotting/zoomrect.h"
#include "shell/topicform.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QSplitter;
class QTabWidget;
class TDrawGrid;
class TPlotView;
class Tformule;
class Tgeldformulesform;
class tfunctie;
class tfunctielijst;
class tnumberedit;

class Tgeldform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextFinance = 1000;
    enum TTab { tabInterest, tabTerms, tabAnnuity, tabBond, tabLifeInsurance, tabSurvival };

    explicit Tgeldform(QWidget* parent = nullptr);
    ~Tgeldform() override;

    void PREPAREFORM();

    // Drawing and computing of the tabs.
    void maakformule();
    void tekenf();
    void zettrace(int x);
    void aanpassentermijnformules();
    void aanpassengrafiek();
    void tekenperiod();
    void tekenannuiteit();
    void tekenobligatie();
    void berekenleven();
    void tekenoverlevingsgrafiek();
    void zettraceleven(int x);

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

    int LineHeight = 0; // h: the text line height the charts are laid out in
    QTabWidget* PageControl1 = nullptr;

    // Toolbar.
    QToolButton* SpeedButton5 = nullptr; // "Assen instellen"
    QToolButton* SpeedButton6 = nullptr; // "Alleen positieve as"
    QToolButton* SpeedButton1 = nullptr; // "Discrete groei"
    QToolButton* tracebutton = nullptr;  // "Trace grafiek"

    // "Rente".
    TPlotView* PaintBox1 = nullptr;
    QWidget* Panel2 = nullptr;
    tnumberedit* numberedit1 = nullptr; // capital
    tnumberedit* numberedit2 = nullptr; // interest percentage
    Tformule* formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Grafiek" of the present value
    std::unique_ptr<tfunctielijst> InterestDocument; // item 0 capital, item 1 present value
    tfunctie* CapitalFunction() const;
    tfunctie* PresentValueFunction() const;
    TAxesMapping Mapping; // of the last "Rente" or "Termijnen" drawing
    TAxesPlacement Placement;
    bool TraceShown = false;
    int LastTracePosition = 0;

    // "Termijnen".
    TPlotView* PaintBox6 = nullptr;
    QWidget* Panel5 = nullptr;
    tnumberedit* tnumberedit12 = nullptr; // capital
    QSpinBox* LMDSpinEdit13 = nullptr;    // years
    tnumberedit* tnumberedit13 = nullptr; // interest percentage
    QToolButton* BitBtn6 = nullptr;       // "Formules"
    TDrawGrid* DrawGrid1 = nullptr;
    QSpinBox* LMDSpinEdit14 = nullptr; // periods of "Kies"
    std::unique_ptr<tfunctielijst> TermsDocument;
    std::vector<std::unique_ptr<ttermijn>> TermList;
    ttermijn* CustomTerm() const { return TermList.back().get(); }
    int TermYears = 10;
    QPointer<Tgeldformulesform> FormulasWindow;
    TAxesMapping TermsMapping; // of the last terms drawing; the zoom reads it
    TAxesPlacement TermsPlacement;
    TZoomRectangle ZoomBand;
    bool ZoomWaiting = false; // a finished band waits for a click inside it
    bool Dragging = false;

    // "Annuiteit".
    tnumberedit* tnumberedit1 = nullptr; // capital
    QSpinBox* LMDSpinEdit1 = nullptr;    // years
    tnumberedit* tnumberedit2 = nullptr; // interest percentage
    QLabel* Label8 = nullptr;            // the annuity
    QCheckBox* Checkrente = nullptr;
    QCheckBox* Checkcw = nullptr;
    QCheckBox* Checkgetallen = nullptr;
    QCheckBox* checkrestschuld = nullptr;
    QSplitter* LMDSplitterPanel3 = nullptr;
    QGroupBox* DebtGroup = nullptr; // "Schuldrest", the lower pane
    TPlotView* PaintBox5 = nullptr;
    TPlotView* PaintBox2 = nullptr;
    Extended AnnuityCapital = 1000, AnnuityPercent = 5;
    int AnnuityYears = 10;

    // "Obligatie".
    tnumberedit* tnumberedit3 = nullptr; // face amount
    QSpinBox* LMDSpinEdit2 = nullptr;    // years
    tnumberedit* tnumberedit4 = nullptr; // nominal interest
    tnumberedit* tnumberedit5 = nullptr; // effective interest
    QLabel* Label14 = nullptr;           // price
    QLabel* Label54 = nullptr;           // duration
    QLabel* Label55 = nullptr;
    QLabel* Label58 = nullptr;
    QLabel* Label59 = nullptr; // volatility
    QCheckBox* Checkgetallen3 = nullptr;
    QCheckBox* Checkcw3 = nullptr;
    QCheckBox* CheckBox2 = nullptr; // "Duration"
    TPlotView* PaintBox3 = nullptr;
    Extended BondFace = 1000, BondNominal = 7, BondEffective = 5;
    int BondYears = 10;

    // "Levensverzekering".
    QSpinBox* LMDSpinEdit3 = nullptr;    // valuation age T
    tnumberedit* tnumberedit8 = nullptr; // interest
    QSpinBox* LMDSpinEdit4 = nullptr;    // contract age C
    QComboBox* ComboBox1 = nullptr;      // life table
    tnumberedit* tnumberedit6 = nullptr; // single premium
    tnumberedit* tnumberedit7 = nullptr; // yearly premium
    QSpinBox* LMDSpinEdit5 = nullptr;
    QSpinBox* LMDSpinEdit6 = nullptr;
    tnumberedit* tnumberedit9 = nullptr; // single payment if alive
    QSpinBox* LMDSpinEdit7 = nullptr;
    tnumberedit* tnumberedit11 = nullptr; // life annuity
    QSpinBox* LMDSpinEdit10 = nullptr;
    QSpinBox* LMDSpinEdit11 = nullptr;
    tnumberedit* tnumberedit10 = nullptr; // payment at death
    QSpinBox* LMDSpinEdit8 = nullptr;
    QSpinBox* LMDSpinEdit9 = nullptr;
    // Results, man and woman: single premium, premiums, single payment, life annuity,
    // death payment and totals.
    QLabel *Label33 = nullptr, *Label34 = nullptr, *Label37 = nullptr, *Label38 = nullptr, *Label41 = nullptr,
           *Label42 = nullptr, *Label52 = nullptr, *Label53 = nullptr, *Label45 = nullptr, *Label46 = nullptr,
           *Label67 = nullptr, *Label68 = nullptr;
    QLabel* LifeNote = nullptr; // the table's approximation
    TLifeContract LifeContract;

    // "Overlevingsgrafieken".
    QGroupBox* LMDCheckGroup1 = nullptr; // "Sexe"
    QCheckBox* CheckMannen = nullptr;
    QCheckBox* CheckVrouwen = nullptr;
    QCheckBox* LMDCheckBox[4] = {}; // the curve kinds, by tag
    QLabel* Label64 = nullptr;      // men's marginal life expectancy
    QLabel* Label62 = nullptr;      // women's
    QSpinBox* LMDSpinEdit12 = nullptr;
    QLabel* SurvivalNote = nullptr;
    TPlotView* PaintBox4 = nullptr;
    int MarginalAge = 65;
    int SelectedCurve = 0;
    TSurvivalMapping SurvivalMap;
    int SurvivalLimit = 0; // the lowest row a trace label may reach
    TSurvivalChoice SurvivalChoice() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void FormShow() override;

private:
    QWidget* BuildInterestTab();
    QWidget* BuildTermsTab();
    QWidget* BuildAnnuityTab();
    QWidget* BuildBondTab();
    QWidget* BuildLifeInsuranceTab();
    QWidget* BuildSurvivalTab();
    void ConnectLifeTabs();
    void lmdcheckx4MouseDown(QPoint pos);
    void PageControl1Change();
    void CloseFormulasWindow();
    void getalEdit1Change();
    void getalEdit2Change();
    void SpeedButton5Click();
    void tnumberedit12Change();
    void LMDSpinEdit14Change();
    void BitBtn6Click();
    void DrawTermCell(int col, int row, const QRect& rect, QPainter& p);
    void TermGridMouseDown(QMouseEvent* e);
    void TermsMousePress(QPoint pos);
    void TermsMouseMove(QPoint pos);
    void TermsMouseRelease();
    void ZoomTerms();
    void RefuseMinus(QObject* field);

    bool interestGuard_ = false;
    bool termsGridStale_ = true; // the grid recomputes its terms at its next paint
    std::vector<QObject*> minusRefused_;
};

// The finance topic: the window, prepared and shown modally.
void OpenFinanceTopic();
