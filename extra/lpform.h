#pragma once
// The linear-programming topic window: an objective, constraint lines, Minimum or
// Maximum; "Los op" translates, solves and shows the conclusion. It keeps the model
// in CurrentLpModel while open and frees it when it is destroyed.
#include <functional>

#include <QPointer>
#include <QStringList>

#include "extra/lpmodel.h"
#include "extra/lpsolve.h"
#include "shell/topicform.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class Trtfform;
class Tlptoelichtingsform;

class Tstatlpform : public TTopicForm {
    Q_OBJECT
public:
    explicit Tstatlpform(QWidget* parent = nullptr);
    ~Tstatlpform() override;

    void prepareform();
    void vullp();
    void geefcaption();
    // The widgets into CurrentLpModel: explanation (when its window is open),
    // objective, constraints and Minimum.
    void haalinhoud();

    void Nieuw2Click();
    void openen1Click();
    void Opslaan1Click();
    void opslaanAls1Click();
    void BitBtn12Click();
    void StartbuttonClick();
    bool maakoplossingnu();
    void SpeedButton1Click(); // "Toelichting"
    void SpeedButton2Click(); // the picture of a two-variable problem
    void CloseExplanation();

    QRadioButton* RadioButton1 = nullptr; // "Minimum"
    QRadioButton* RadioButton2 = nullptr; // "Maximum"
    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QToolButton* Startbutton = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    bool PictureEnabled = false; // handed on to the report's "Toon oplossing grafisch"
    Tlptoelichtingsform* ExplanationForm = nullptr;

    TLpModel Model;
    TLpSolution Solution;
    vecr ReducedCosts;  // the solver's final reduced costs
    vecr ObjectiveCopy; // the objective before the solve
    QStringList ReportLines;

    // How the report window is run; tests look at it instead. Default: modal.
    static std::function<void(Trtfform&)>& ReportRunner();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void sendtortf();
};

// The explanation of the model beside the window; hidden by its close box.
class Tlptoelichtingsform : public QWidget {
    Q_OBJECT
public:
    explicit Tlptoelichtingsform(Tstatlpform* owner);
    ~Tlptoelichtingsform() override;
    QPlainTextEdit* RichEdit1 = nullptr;
    void BitBtn1Click(); // "Uitvoer"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<Tstatlpform> m_owner;
};

// A plain form with one memo; nothing shows it.
class TmemoForm : public QWidget {
    Q_OBJECT
public:
    explicit TmemoForm(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
};

// Prints plain text on a printer chosen in the print dialog, under title; without a
// printer the dialog proposes a PDF file named fileTitle in folder.
void PrintPlainText(const QString& text, const QString& title, QWidget* parent, const QString& fileTitle = QString(),
    const QString& folder = QString());
// The PDF file an LP print proposes without a printer: its title and folder.
class t_lp;
void LpPdfProposal(const t_lp* model, QString& fileTitle, QString& folder);
// Prints text of the current model (its path the job's title) through PrintPlainText.
void PrintLpText(const QString& text, QWidget* parent);
