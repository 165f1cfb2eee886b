#pragma once
// The small window "Opdracht" beside a topic window: the assignment's texts, and
// the lesson's questions one at a time in an answer editor in which the pupil
// types in edit fields, chooses in combo boxes, drags labels onto blank labels
// and ticks question cells. "Check" checks the page, colours every answer field
// and adds the page's counts to the lesson's totals; "Opnieuw" starts it again.
#include <memory>

#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTextTable;
class QTimer;
class QToolButton;
class TRichDocument;
class TRichViewer;
class TshoweditForm;
class tquestion;

class Teditorform : public QWidget {
    Q_OBJECT
public:
    explicit Teditorform(TshoweditForm* owner);
    ~Teditorform() override;

    // Components, by the names the window's logic uses.
    QStackedWidget* Notebook1 = nullptr;
    TRichViewer* Richedit1 = nullptr; // first text
    TRichViewer* Richedit2 = nullptr; // second text
    QWidget* Panel3 = nullptr;        // the question navigator
    QWidget* PaintBox1 = nullptr;
    QToolButton* SpeedButton3 = nullptr; // "Omhoog"
    QToolButton* SpeedButton4 = nullptr; // "Omlaag"
    TRichViewer* opdracht1 = nullptr;    // the answer editor
    QPushButton* LMDShapeButton2 = nullptr; // "Check" / "Opnieuw"
    QLabel* LMDSimpleLabel1 = nullptr;      // right answers
    QLabel* LMDSimpleLabel2 = nullptr;      // wrong answers
    QTabBar* TabSet1 = nullptr;
    QTimer* Timer1 = nullptr;

    QList<QTextTable*> Tables; // of the page shown
    int AnswerIndex = 0;
    int LabelIndex = 0;
    bool Loading = false;
    QAbstractButton* EditorButton = nullptr;
    tquestion* Question = nullptr;
    int RowStep = 1;

    TRichDocument* FirstDocument() const { return m_first.get(); }
    TRichDocument* PageDocument() const { return m_page.get(); }

    void FormShow();
    void toonshow();
    void tooncaption();
    void afsluitenvraag();
    void LMDShapeButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void TabSet1Change(int index);
    void PaintBox1Paint(QPainter& painter);
    void PaintBox1MouseDown(int y);
    void Timer1Timer();
    // The first showing beside a topic window: a short text shortens the window.
    void FitToText();
    // Dropping one label on another exchanges their captions.
    void ondragdrop(QLabel* target, QLabel* dragged);
    void oncontrolclick(QWidget* control);

    // The geometry part of the caption with "TOONINFO": " L.. T.. W.. H..".
    static QString GeometryCaption(const QRect& window, const QSize& screen);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void opdracht1ControlAction(QWidget* control, const QString& className, int itemNo);
    void opdracht1ItemAction(QTextTable* table);
    void InsertLabelPool();
    void GiveDragEvents(QLabel* label);
    void StoreBounds();
    void ShowCounts();
    void LoadText(TRichDocument& doc, const QByteArray& bytes);
    void SavePage();

    std::unique_ptr<TRichDocument> m_first, m_second, m_page;
    QPointer<QLabel> m_dragged;
};
