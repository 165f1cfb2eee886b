#pragma once
// "Oppervlakten": sums of strips under the working formula. Page "Oppervlakte" runs
// one rule and draws every strip; page "Opp. functie" runs up to six rules side by
// side as dotted area functions beside a typed antiderivative. The sums come from
// areamodel.h; this window draws, holds the controls and drives the run.
#include <array>

#include "plotting/axes.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"
#include "shell/analysistopic.h"
#include "shell/topicform.h"
#include "topics/areamodel.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TPlotView;
class Tformule;
class tnumberedit;

class Toppervlakteform : public TTopicForm, public TAnalysisWindow {
    Q_OBJECT
public:
    static constexpr int HelpContextAreas = 615;

    explicit Toppervlakteform(TWorkingDocument& doc, QWidget* parent = nullptr);
    ~Toppervlakteform() override;

    void prepform();
    void prepareform();
    void SetWorkingFormula(std::unique_ptr<tfunctie> formula);
    void PrepareBehind() override;
    void Open() override;

    void tekenf();
    void tekenprimitieve(Extended x0);
    void StartbuttonClick();
    bool startenoplossen();
    bool volgendestap(); // one strip; false when the run reached its end
    void afsluitenoplossen();
    void FormActivate();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void LMDSpinEdit1Change();
    void PageControl1Change();
    void formulebuttonClick();
    void primitievebuttonClick();
    void SpeedButton5Click();

    // The count field's mark: neither at first, then white (in use) or silver.
    enum class TCountMark { None, White, Silver };
    TCountMark CountMark() const { return countMark_; }
    bool OnAreaPage() const; // "Oppervlakte"

    QToolButton* formulebutton = nullptr;
    QToolButton* primitievebutton = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* Startbutton = nullptr;
    QToolButton* onderbrbutton = nullptr;
    QToolButton* doorgaanbutton = nullptr;
    QToolButton* SpeedButton0 = nullptr; // "Stap"
    QToolButton* SpeedButton1 = nullptr; // "Normaal"
    QToolButton* SpeedButton2 = nullptr; // "Snel"
    QToolButton* Stopbutton = nullptr;
    QToolButton* Veegbutton = nullptr;   // "Schoon"
    TPlotView* PaintBox1 = nullptr;
    Tformule* formule1 = nullptr;
    Tformule* formule2 = nullptr;
    tnumberedit* numberedit1 = nullptr; // "Stap"
    tnumberedit* numberedit2 = nullptr; // "Begin"
    tnumberedit* numberedit3 = nullptr; // "Einde"
    QSpinBox* lmdSpinEdit1 = nullptr;   // "Aantal Stappen"
    QCheckBox* CheckBox8 = nullptr;     // "Random stap"
    QTabWidget* PageControl1 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr; // the sum of page "Oppervlakte"
    std::array<QRadioButton*, AreaRuleCount> Rules{};  // Links .. Simpson
    std::array<QCheckBox*, AreaRuleCount> Checks{};    // Links .. Simpson
    std::array<QLabel*, AreaRuleCount> Values{};       // their sums

    TRunController Run;
    TAreaRandom Random;
    TAreaRun Strips;
    TSingleRuleSum Single;
    TAreaFunctions Functions;
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    Extended H = 0.1L;
    Extended A0 = 0, A1 = 1;
    int BaseLine = 0;
    std::array<Extended, 2> PageStep{0.1L, 0.1L};
    std::array<int, 2> PageCount{10, 400};
    std::array<bool, 2> PageCountNotInUse{false, false};

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override; // the picture alone

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MarkCount(TCountMark mark);
    void SetStepText(Extended h);
    void DrawSingleStrip(QPainter& p, const TAreaStrip& s, const TSingleStrip& r);
    void EnableInputs(bool on);
    int Page() const;
    QString T(Extended v) const;
    TCountMark countMark_ = TCountMark::None;
    bool switching_ = false;
    bool updating_ = false;
    bool activating_ = false;
};
