/*
 * Shows the current assignment in a tool window and runs the cycle of showing, answering and
 * checking its lesson questions. FormShow fills the viewers from CurrentAssignment and hands the
 * chosen question to toonshow, which loads that question's working bytes into m_page and, through
 * load hooks, pairs the page's controls with the question's answers. afsluitenvraag goes the other
 * way: it checks the page and writes it back with SavePage, so it has to run before Question is
 * pointed at another question. All questions share the one m_page, and Tables, AnswerIndex and
 * LabelIndex describe only its latest load. The lesson's totals change only in
 * LMDShapeButton2Click.
 */
#include "shell/assignmentwindow.h"

#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextCursor>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/painting.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/questioncells.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"
#include "shell/assignment.h"
#include "shell/lesson.h"
#include "shell/showedit.h"


namespace {
// A private format, so that ordinary text dragged over a label is not accepted.
constexpr const char* kLabelMime = "application/x-plotmira-lesson-label";
// Marks labels that can be dragged and dropped on. kClickProperty is separate because edit fields,
// and labels on a checked page, answer a click without taking part in dragging.
constexpr const char* kDragProperty = "lessonDragLabel";
constexpr const char* kClickProperty = "lessonClickControl";

// Holds no state: painting and clicks go straight to the form, which knows the lesson and the row
// height that both need.
class TNavigator : public QWidget {
public:
    explicit TNavigator(Teditorform* form) : QWidget(form), m_form(form) { setMinimumHeight(20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_form->PaintBox1Paint(p);
    }
    void mousePressEvent(QMouseEvent* e) override { m_form->PaintBox1MouseDown(int(e->position().y())); }

private:
    Teditorform* m_form;
};

// Gives back the frame and, through label, the text label inside it that ShowCounts fills later.
// The frame has no parent yet; the layout it is added to provides one.
QWidget* MakeCountShape(const QString& colour, QLabel*& label)
{
    auto* shape = new QFrame;
    shape->setObjectName(colour == "lime" ? QStringLiteral("Shape1") : QStringLiteral("Shape2"));
    shape->setFixedSize(44, 24);
    // The selector names the frame by its object name because QLabel is itself a QFrame: a plain
    // QFrame rule would also draw the background and border around the number inside.
    shape->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid #404040; border-radius: 8px; }")
                             .arg(shape->objectName(), colour));
    label = new QLabel(QStringLiteral("0"), shape);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* layout = new QHBoxLayout(shape);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return shape;
}
} // namespace

Teditorform::Teditorform(TshoweditForm* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("editorform"));
    setWindowTitle(QStringLiteral("Opdracht"));
    resize(662, 406);
    if (owner)
        EditorButton = owner->EditorButton;
    // Made before the viewers that are attached to them below. The form owns the documents; the
    // viewers only point at them.
    m_first = std::make_unique<TRichDocument>();
    m_second = std::make_unique<TRichDocument>();
    m_page = std::make_unique<TRichDocument>();

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // The order in which pages are added is fixed: an assignment's Page (0, 1 or 2) is used
    // directly as the index in this stack.
    Notebook1 = new QStackedWidget(this);
    main->addWidget(Notebook1, 1);

    Richedit1 = new TRichViewer;
    Richedit1->SetRichDocument(m_first.get());
    Notebook1->addWidget(Richedit1); // 0 "Default"
    Richedit2 = new TRichViewer;
    Richedit2->SetRichDocument(m_second.get());
    Notebook1->addWidget(Richedit2); // 1 "extra"

    auto* lessen = new QWidget; // 2 "lessen"
    auto* lessonLayout = new QHBoxLayout(lessen);
    lessonLayout->setContentsMargins(0, 0, 0, 0);
    lessonLayout->setSpacing(0);
    Panel3 = new QWidget;
    Panel3->setFixedWidth(30);
    auto* nav = new QVBoxLayout(Panel3);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    SpeedButton3 = new QToolButton;
    SpeedButton3->setArrowType(Qt::UpArrow);
    SpeedButton3->setToolTip(QStringLiteral("Omhoog"));
    SpeedButton3->setFixedSize(30, 22);
    PaintBox1 = new TNavigator(this);
    SpeedButton4 = new QToolButton;
    SpeedButton4->setArrowType(Qt::DownArrow);
    SpeedButton4->setToolTip(QStringLiteral("Omlaag"));
    SpeedButton4->setFixedSize(30, 22);
    nav->addWidget(SpeedButton3);
    nav->addWidget(PaintBox1, 1);
    nav->addWidget(SpeedButton4);
    lessonLayout->addWidget(Panel3);

    auto* panel7 = new QWidget;
    auto* panel7Layout = new QVBoxLayout(panel7);
    panel7Layout->setContentsMargins(0, 0, 0, 0);
    panel7Layout->setSpacing(0);
    opdracht1 = new TRichViewer;
    opdracht1->SetRichDocument(m_page.get());
    opdracht1->SetLinksNeedControlKey(true);
    opdracht1->SetPageColour(Qt::yellow);
    panel7Layout->addWidget(opdracht1, 1);
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("LMDSimplePanel1"));
    bar->setStyleSheet(QStringLiteral("QFrame#LMDSimplePanel1 { background: silver; }"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    LMDShapeButton2 = new QPushButton(QStringLiteral("Check"));
    LMDShapeButton2->setEnabled(false);
    LMDShapeButton2->setMinimumWidth(96);
    LMDShapeButton2->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-weight: bold; background: #006060; border: 1px solid #003030;"
        " border-radius: 6px; padding: 3px 14px; } QPushButton:disabled { background: #7a9a9a; color: #e8e8e8; }"));
    barLayout->addWidget(LMDShapeButton2);
    barLayout->addStretch(1);
    barLayout->addWidget(MakeCountShape(QStringLiteral("lime"), LMDSimpleLabel1));
    barLayout->addWidget(MakeCountShape(QStringLiteral("red"), LMDSimpleLabel2));
    panel7Layout->addWidget(bar);
    lessonLayout->addWidget(panel7, 1);
    Notebook1->addWidget(lessen);
    // The window may be as short as its text (the pages scroll).
    for (QWidget* page : {static_cast<QWidget*>(Richedit1), static_cast<QWidget*>(Richedit2), lessen})
        page->setMinimumSize(20, 10);

    TabSet1 = new QTabBar(this);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setExpanding(false);
    main->addWidget(TabSet1);

    // moveEvent stores a new position but leaves the caption alone, so with window information on
    // this timer brings the caption up to date within a second.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Teditorform::Timer1Timer);
    if (ShowWindowInfo)
        Timer1->start();

    connect(LMDShapeButton2, &QPushButton::clicked, this, &Teditorform::LMDShapeButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Teditorform::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Teditorform::SpeedButton4Click);
    connect(TabSet1, &QTabBar::currentChanged, this, &Teditorform::TabSet1Change);
}

// The document members are destroyed before the QWidget base class deletes the child widgets, so
// without these calls the viewers would outlive the documents they point at.
Teditorform::~Teditorform()
{
    // The viewers let go of the documents (and their controls) before those go.
    Richedit1->SetRichDocument(nullptr);
    Richedit2->SetRichDocument(nullptr);
    opdracht1->SetRichDocument(nullptr);
}

void Teditorform::LoadText(TRichDocument& doc, const QByteArray& bytes)
{
    // Told by its bytes: the layer's own form or RTF, whatever the file was called.
    if (LoadAnyRichDocument(doc, bytes) != TRichLoadResult::Ok) {
        // Removes whatever the failed load may have left, so that the message stands alone.
        doc.ClearAll();
        QTextCursor(&doc).insertText(QString::fromUtf8(UnreadableDocumentText));
    }
}

// Runs at each showing by the program. The texts are read again from the assignment's bytes, and
// the lesson page from the question's working bytes, so anything not stored by SavePage before
// this is lost.
void Teditorform::FormShow()
{
    topdracht* a = CurrentAssignment.get();
    if (!a)
        return;
    const bool first = a->FirstText != nullptr, second = a->SecondText != nullptr, lesson = a->Lesson != nullptr;
    const bool tabsShown = first && (lesson || second);
    TabSet1->setVisible(tabsShown);
    // The tabs are made once; later showings only choose among them.
    if (TabSet1->count() == 0) {
        // Adding the first tab makes it current at once. Unblocked, that would run TabSet1Change
        // before the tab has its data and overwrite the remembered Page with 0.
        const QSignalBlocker block(TabSet1);
        // The page number travels as tab data because tab index and page can differ: with one text
        // and a lesson, tab 1 stands for page 2.
        auto add = [&](const QString& text, int page) { TabSet1->setTabData(TabSet1->addTab(text), page); };
        if (tabsShown) {
            add(second ? QStringLiteral("Tekst 1") : QStringLiteral("Tekst"), 0);
            if (second)
                add(QStringLiteral("Tekst 2"), 1);
            if (lesson)
                add(QStringLiteral("Antwoord"), 2);
        } else {
            if (first)
                add(QStringLiteral("Tekst"), 0);
            if (lesson)
                add(QStringLiteral("Antwoord"), 2);
        }
    }
    {
        // Blocked for the same reason, which is why Notebook1 is set by hand below.
        const QSignalBlocker block(TabSet1);
        if (a->Page == -1) {
            a->Page = first ? 0 : 2;
            TabSet1->setCurrentIndex(0);
        } else if (a->Page == 1) {
            TabSet1->setCurrentIndex(1);
        } else if (a->Page == 2) {
            // The lesson's tab is added last, so this finds it with one text or two.
            TabSet1->setCurrentIndex(TabSet1->count() - 1);
        } else {
            TabSet1->setCurrentIndex(0);
        }
    }
    Notebook1->setCurrentIndex(std::clamp(a->Page, 0, 2));
    if (first)
        LoadText(*m_first, a->FirstText->Bytes);
    if (second)
        LoadText(*m_second, a->SecondText->Bytes);
    if (lesson) {
        tles& les = *a->Lesson;
        Panel3->setVisible(les.Questions.size() > 1);
        ShowCounts();
        if (les.Questions.empty()) {
            Question = nullptr; // a lesson without questions shows an empty page
            m_page->ClearAll();
            LMDShapeButton2->setEnabled(false);
        } else {
            // Brings a remembered index back into range before it is used; the empty lesson is
            // handled above, as the upper bound would be -1 there.
            a->CurrentQuestion = std::clamp(a->CurrentQuestion, 0, int(les.Questions.size()) - 1);
            Question = les.Questions[size_t(a->CurrentQuestion)];
            toonshow();
        }
    }
    a->EditorShown = true;
    tooncaption();
}

void Teditorform::ShowCounts()
{
    const tles* les = CurrentAssignment ? CurrentAssignment->Lesson.get() : nullptr;
    LMDSimpleLabel1->setText(QString::number(les ? les->RightTotal : 0));
    LMDSimpleLabel2->setText(QString::number(les ? les->WrongTotal : 0));
}

// Writes m_page into whatever Question points at now. Calling it after Question has moved on, but
// before toonshow has loaded the new page, would store one question's page in another.
void Teditorform::SavePage()
{
    if (Question)
        Question->WorkingRvf.Bytes = SaveRichDocument(*m_page);
}

// Rebuilds the page from the question's stored bytes. Entries that exist only in the controls must
// therefore be saved first, as afsluitenvraag does.
void Teditorform::toonshow()
{
    if (!Question)
        return;
    // While this is set, opdracht1ItemAction collects tables and hideEvent does not store the
    // half-built page.
    Loading = true;
    // These pointers belong to the content about to be replaced. The two counters restart as well,
    // since the hooks number the controls from the top of the page.
    Tables.clear();
    AnswerIndex = 0;
    LabelIndex = 0;
    TRichLoadHooks hooks;
    hooks.controlLoaded = [this](QWidget* w, const QString& cls, int itemNo) { opdracht1ControlAction(w, cls, itemNo); };
    hooks.tableInserted = [this](QTextTable* t) { opdracht1ItemAction(t); };
    if (LoadAnyRichDocument(*m_page, Question->WorkingRvf.Bytes, &hooks) != TRichLoadResult::Ok) {
        m_page->ClearAll();
        QTextCursor(m_page.get()).insertText(QString::fromUtf8(UnreadableDocumentText));
    }
    opdracht1->SetPageColour(ColorFromTColor(Question->PageColour, Qt::yellow));
    PaintBox1->update();
    // Has to wait until the load is done: only then are all target labels counted and their
    // captions stored in the answers.
    if (Question->FirstShow && LabelIndex > 0)
        InsertLabelPool();
    if (Question->FirstShow)
        for (QTextTable* t : Tables)
            TRVTableItemInfo(t).ClearPupilAnswers();
    if (Question->Checked)
        for (QTextTable* t : Tables)
            TRVTableItemInfo(t).MarkControlled();
    // From here on the stored page holds blanked fields. A second pass as a first showing would
    // read those blanks as the right answers.
    Question->FirstShow = false;
    opdracht1->LayoutControls();
    // Stores the blanked fields and the label pool, so that the next showing finds the same pool
    // in the same order instead of making a new one.
    SavePage();
    LMDShapeButton2->setEnabled(Question->Checkable);
    LMDShapeButton2->setText(Question->Checked ? QStringLiteral("Opnieuw") : QStringLiteral("Check"));
    tooncaption();
    Loading = false;
}

// Appends the draggable labels below the page: the extra labels plus the right caption of each
// label answer. The pool is a local copy, so shuffling it leaves the question's own list in order.
void Teditorform::InsertLabelPool()
{
    QStringList pool;
    if (Question->ExtraLabels)
        pool = *Question->ExtraLabels;
    for (const auto& a : Question->Answers)
        if (a->Kind == TAnswerKind::Label)
            pool << a->CorrectText;
    // Each position exchanged with one of the positions before the last.
    const int n = int(pool.size());
    for (int i = 0; i < n; ++i) {
        // The bound is exclusive, so four labels draw j from 0 to 2. A single label would make the
        // bound 0 and leave nothing to draw from, hence the fixed 0.
        const int j = n > 1 ? int(QRandomGenerator::global()->bounded(n - 1)) : 0;
        pool.swapItemsAt(i, j);
    }
    QTextCursor cursor(m_page.get());
    cursor.movePosition(QTextCursor::End);
    m_page->InsertBreakLine(cursor);
    for (const QString& text : pool) {
        auto* label = static_cast<QLabel*>(m_page->InsertControl(cursor, QStringLiteral("TLMDSimpleLabel")));
        if (!label)
            continue;
        label->setObjectName(QString());
        label->setProperty("richTransparent", false);
        label->setAlignment(Qt::AlignCenter);
        SetControlColor(label, ColorFromTColor(clBtnFace));
        label->resize(100, 30);
        label->setText(text);
        GiveDragEvents(label);
    }
}

// May be called for a label that already has this filter: Qt then moves the filter instead of
// adding it twice, so an event is still handled once.
void Teditorform::GiveDragEvents(QLabel* label)
{
    label->setProperty(kDragProperty, true);
    label->setAcceptDrops(true);
    label->installEventFilter(this);
}

// Called for each control as the page loads. At a first showing it creates the answers; at later
// ones it ties the new controls to the answers that exist, relying on the controls coming in the
// same order.
void Teditorform::opdracht1ControlAction(QWidget* control, const QString& className, int itemNo)
{
    if (!Question)
        return;
    const bool edit = className == QLatin1String("TEdit");
    const bool combo = className == QLatin1String("TMyComboBox");
    const bool label = className == QLatin1String("TLMDSimpleLabel");
    if (edit) {
        control->setCursor(Qt::PointingHandCursor);
        control->setProperty(kClickProperty, true);
        control->installEventFilter(this);
    }
    if (label) {
        control->setProperty(kClickProperty, true);
        control->installEventFilter(this);
    }
    // At a first showing the controls still hold the right answers. Each value is read into a new
    // answer before the control is blanked; the other way round the key would be lost.
    if (Question->FirstShow) {
        if (edit) {
            auto* e = static_cast<QLineEdit*>(control);
            auto a = std::make_unique<tantwoord>();
            a->Kind = TAnswerKind::Edit;
            a->Mode = AnswerMode(ControlHint(e));
            a->Accepted = PrepareAcceptedAnswers(e->text(), a->Mode);
            a->Control = e;
            a->ItemNo = itemNo;
            Question->Answers.push_back(std::move(a));
            e->clear();
        } else if (combo) {
            auto* c = static_cast<QComboBox*>(control);
            auto a = std::make_unique<tantwoord>();
            a->Kind = TAnswerKind::Combo;
            // The choice stored in the page is the right one: a box loaded at index 2 gives
            // Expected 2 and is then shown with nothing chosen.
            a->Expected = c->currentIndex();
            a->Control = c;
            a->ItemNo = itemNo;
            Question->Answers.push_back(std::move(a));
            SetControlColor(c, Qt::white);
            c->setCurrentIndex(-1);
        } else if (label) {
            auto* l = static_cast<QLabel*>(control);
            auto a = std::make_unique<tantwoord>();
            a->Kind = TAnswerKind::Label;
            a->Control = l;
            a->ItemNo = itemNo;
            // Target labels are numbered from 0 in page order, and LastTargetLabel ends as the
            // highest number. With three targets it is 2, which later separates them from the pool
            // labels that follow.
            a->Expected = LabelIndex;
            Question->LastTargetLabel = LabelIndex;
            a->CorrectText = l->text();
            a->CurrentText = l->text();
            Question->Answers.push_back(std::move(a));
            ++LabelIndex;
            l->clear();
            GiveDragEvents(l);
        }
        for (QTextTable* t : Tables)
            TRVTableItemInfo(t).ClearPupilAnswers();
        return;
    }
    // Shown again: the answers exist already, in document order.
    tantwoord* answer = nullptr;
    // Takes the next answer if its kind fits the control. The index moves on even when it does not
    // fit, so one mismatch leaves that control without an answer but does not shift the ones after
    // it.
    auto take = [&](TAnswerKind kind) {
        if (AnswerIndex < int(Question->Answers.size()) && Question->Answers[size_t(AnswerIndex)]->Kind == kind) {
            answer = Question->Answers[size_t(AnswerIndex)].get();
            answer->Control = control;
        }
        ++AnswerIndex;
    };
    if (edit) {
        take(TAnswerKind::Edit);
    } else if (combo) {
        take(TAnswerKind::Combo);
    } else if (label) {
        // With LastTargetLabel 2, the first three labels take answers and raise LabelIndex to 3.
        // It then stays at 3, so each label after them is treated as part of the pool.
        if (LabelIndex <= Question->LastTargetLabel) {
            take(TAnswerKind::Label);
            ++LabelIndex;
        } else if (!Question->Checked) {
            GiveDragEvents(static_cast<QLabel*>(control)); // a label of the pool
        }
    }
    if (answer) {
        // On a checked page the field is locked and coloured by its result. Labels get no drag
        // events there, so their captions can no longer be exchanged.
        if (Question->Checked) {
            control->setEnabled(false);
            SetControlColor(control, answer->Right ? QColor(Qt::green) : QColor(Qt::red));
            control->update();
        } else if (label) {
            GiveDragEvents(static_cast<QLabel*>(control));
        }
    }
}

void Teditorform::opdracht1ItemAction(QTextTable* table)
{
    // Question tables show no grid lines of their own in this viewer, and their
    // rows and columns cannot be sized or selected here: nothing to change.
    if (Loading)
        Tables.append(table);
}

// Checks the page into the question's own counts and stores it, without marking it checked or
// touching the lesson's totals, so it can run each time the pupil leaves a question. A checked
// question is left alone: its counts are already in the totals and must stay the same for
// "Opnieuw" to subtract them exactly.
void Teditorform::afsluitenvraag()
{
    if (!Question || Question->Checked)
        return;
    AnswerIndex = 0;
    // Starts again from zero, because an unchecked question can pass through here many times.
    Question->RightCount = 0;
    Question->WrongCount = 0;
    CheckQuestionAnswers(*Question);
    // CheckAnswers stands on the left of && on purpose: with AllAnswered first, one unanswered
    // field would make the remaining tables go uncounted.
    for (QTextTable* t : Tables)
        Question->AllAnswered = TRVTableItemInfo(t).CheckAnswers(Question->RightCount, Question->WrongCount)
            && Question->AllAnswered;
    SavePage();
}

// Switches the question between checked and unanswered. The totals gain its counts on the way in
// and lose the same counts on the way out.
void Teditorform::LMDShapeButton2Click()
{
    topdracht* a = CurrentAssignment.get();
    if (!Question || !a || !a->Lesson)
        return;
    tles& les = *a->Lesson;
    if (Question->Checked) {
        // A new first showing appends answers, so the old ones have to go first.
        Question->Answers.clear();
        // Takes the counts off before the question is reset. With totals of 7 right and 3 wrong
        // and a page that gave 2 and 1, the totals return to 5 and 2.
        les.RightTotal -= Question->RightCount;
        les.WrongTotal -= Question->WrongCount;
        ResetQuestion(*Question);
        ShowCounts();
        toonshow();
        return;
    }
    afsluitenvraag();
    // Answering no leaves the question unchecked and the totals untouched. The counts just made do
    // no harm, as the next check starts them from zero.
    if (!Question->AllAnswered
        && ShowMessageDialog(QStringLiteral("Niet alles is ingevuld\rDoorgaan met controle?"), QString(), mtWarning,
               {mbYes, mbNo})
            != mrYes)
        return;
    les.RightTotal += Question->RightCount;
    les.WrongTotal += Question->WrongCount;
    ShowCounts();
    // Set after afsluitenvraag, which skips checked questions, and before toonshow, which locks
    // and colours the fields because of it.
    Question->Checked = true;
    toonshow();
}

void Teditorform::PaintBox1Paint(QPainter& p)
{
    p.fillRect(PaintBox1->rect(), QColor(192, 192, 192));
    const tles* les = CurrentAssignment ? CurrentAssignment->Lesson.get() : nullptr;
    if (!les)
        return;
    const int n = int(les->Questions.size());
    // At most 20 pixels a row, less when the questions would not fit, and never below 1. Height
    // 300 with 3 questions gives 300 / 4 = 75, cut to 20; height 120 with 11 gives 120 / 12 = 10.
    // Dividing by n + 1 also keeps an empty lesson from dividing by zero.
    RowStep = std::max(1, std::min(PaintBox1->height() / (n + 1), 20));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    for (int i = 0; i < n; ++i) {
        p.setBrush(i == CurrentAssignment->CurrentQuestion ? QColor(Qt::green) : QColor(128, 128, 128));
        p.drawEllipse(QRect(10, (i + 1) * RowStep, 10, 10));
    }
}

// Uses the RowStep left by the latest painting, so a click is matched to the dots as they are
// drawn.
void Teditorform::PaintBox1MouseDown(int y)
{
    topdracht* a = CurrentAssignment.get();
    if (!a || !a->Lesson)
        return;
    // Dot i starts at (i + 1) * RowStep and is 10 high. With RowStep 20 the second dot covers 40
    // to 49, and a click at 45 gives 35 / 20 = 1. Clicks above the first dot count as the first
    // question; those past the last are ignored below.
    const int index = std::max(y - 10, 0) / std::max(RowStep, 1);
    if (index >= int(a->Lesson->Questions.size()))
        return;
    afsluitenvraag();
    a->CurrentQuestion = index;
    Question = a->Lesson->Questions[size_t(index)];
    toonshow();
}

void Teditorform::SpeedButton3Click()
{
    topdracht* a = CurrentAssignment.get();
    if (!a || !a->Lesson || a->CurrentQuestion <= 0)
        return;
    // Must come before the index and Question change, since it checks and stores the page that is
    // still on screen.
    afsluitenvraag();
    --a->CurrentQuestion;
    Question = a->Lesson->Questions[size_t(a->CurrentQuestion)];
    toonshow();
}

void Teditorform::SpeedButton4Click()
{
    topdracht* a = CurrentAssignment.get();
    if (!a || !a->Lesson || a->CurrentQuestion >= int(a->Lesson->Questions.size()) - 1)
        return;
    afsluitenvraag();
    ++a->CurrentQuestion;
    Question = a->Lesson->Questions[size_t(a->CurrentQuestion)];
    toonshow();
    QTextCursor cursor = opdracht1->textCursor();
    cursor.clearSelection();
    opdracht1->setTextCursor(cursor);
}

// Qt reports index -1 when no tab is current; Page then keeps its value.
void Teditorform::TabSet1Change(int index)
{
    topdracht* a = CurrentAssignment.get();
    if (!a || index < 0)
        return;
    a->Page = TabSet1->tabData(index).toInt();
    Notebook1->setCurrentIndex(std::clamp(a->Page, 0, 2));
    tooncaption();
}

// Gives whole percentages of the screen: a left edge at 192 on a width of 1920 becomes L10. In the
// default rounding mode exact halves go to the even number, so 240 of 1920, 12.5, gives 12. A size
// that is not positive, as in an empty QSize, gives 0.
QString Teditorform::GeometryCaption(const QRect& w, const QSize& screen)
{
    auto percent = [](int v, int total) {
        return total > 0 ? QString::number(qint64(std::nearbyint(double(v) * 100.0 / total))) : QStringLiteral("0");
    };
    return QStringLiteral(" L") + percent(w.left(), screen.width()) + QStringLiteral(" T")
        + percent(w.top(), screen.height()) + QStringLiteral(" W") + percent(w.width(), screen.width())
        + QStringLiteral(" H") + percent(w.height(), screen.height());
}

void Teditorform::StoreBounds()
{
    if (!CurrentAssignment)
        return;
    const QRect g = geometry();
    // Right and bottom are computed because QRect::right() is one less than left plus width: left
    // 100 and width 662 must give 762, not 761.
    CurrentAssignment->Bounds = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// Also stores the window's place, so callers that refresh the caption need not do so themselves.
void Teditorform::tooncaption()
{
    StoreBounds();
    const topdracht* a = CurrentAssignment.get();
    QString caption = QStringLiteral("Opdracht");
    if (a && a->Page == 2 && Question)
        caption = Question->Title;
    if (ShowWindowInfo) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        caption += GeometryCaption(geometry(), s ? s->geometry().size() : QSize());
    }
    setWindowTitle(caption);
}

void Teditorform::Timer1Timer()
{
    StoreBounds();
    tooncaption();
}

// Only shortens the window, and needs FormShow to have filled Richedit1 first, as it measures the
// laid-out text. At height 406 a text of 200 makes the window 240 high; one of 380 is not below
// 366 and changes nothing.
void Teditorform::FitToText()
{
    if (!FitEditorToText)
        return;
    // Cleared before the other tests, so the one attempt is used up even when there is a lesson or
    // no text to fit.
    FitEditorToText = false;
    const topdracht* a = CurrentAssignment.get();
    if (!a || a->Lesson || !a->FirstText)
        return;
    const int textHeight = Richedit1->DocumentHeight();
    if (textHeight < height() - 40)
        resize(width(), textHeight + 40);
}

// Because captions are exchanged, dropping on a filled label sends its old caption back to where
// the new one came from, and no caption is lost. The dragged label is null when the drag did not
// start in this window; such a drop changes nothing.
void Teditorform::ondragdrop(QLabel* target, QLabel* dragged)
{
    if (!target || !dragged || target == dragged)
        return;
    const QString caption = target->text();
    target->setText(dragged->text());
    dragged->setText(caption);
}

// A control takes up one character in the document, so selecting from its position to the next
// selects exactly that control.
void Teditorform::oncontrolclick(QWidget* control)
{
    const int pos = m_page->ControlPosition(control);
    if (pos < 0)
        return;
    QTextCursor cursor(m_page.get());
    cursor.setPosition(pos);
    cursor.setPosition(pos + 1, QTextCursor::KeepAnchor);
    opdracht1->setTextCursor(cursor);
}

// Sees the events of the page's controls before they do. Returning true keeps an event from the
// control; a click on an edit field is only noted here and still reaches it, so the pupil can
// type.
bool Teditorform::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* label = qobject_cast<QLabel*>(watched);
    const bool dragLabel = label && label->property(kDragProperty).toBool();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (widget && widget->property(kClickProperty).toBool())
            oncontrolclick(widget);
        // A label with a caption is dragged at once.
        if (dragLabel && !label->text().isEmpty() && label->isEnabled()) {
            // exec does not return until the drag ends, and the drop comes through this same
            // filter in the meantime. m_dragged is therefore set just for that time; being a
            // QPointer, it turns null if the label is destroyed during the drag.
            m_dragged = label;
            auto* drag = new QDrag(label);
            auto* mime = new QMimeData;
            mime->setData(QString::fromLatin1(kLabelMime), label->text().toUtf8());
            drag->setMimeData(mime);
            drag->setPixmap(label->grab());
            drag->exec(Qt::MoveAction);
            m_dragged = nullptr;
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (dragLabel) {
            // Fits both cases, since QDragEnterEvent derives from QDragMoveEvent.
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->mimeData()->hasFormat(QString::fromLatin1(kLabelMime))) {
                e->acceptProposedAction();
                return true;
            }
        }
        break;
    case QEvent::Drop:
        if (dragLabel) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasFormat(QString::fromLatin1(kLabelMime))) {
                // The captions come from the two labels themselves; the data carried by the drag
                // only serves to recognise it.
                ondragdrop(label, m_dragged);
                e->acceptProposedAction();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A spontaneous event comes from the window system, for example when a minimised window is
// restored. The page is still there then, and loading it again would drop entries not yet stored.
void Teditorform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// A checked page is left out because toonshow stored it when it was shown, and its fields are
// locked.
void Teditorform::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    StoreBounds();
    // What the pupil did since the page was last stored stays with the question.
    if (!Loading && Question && !Question->Checked)
        SavePage();
}

// Unlike hiding, closing also checks the open question, releases the button that shows the window
// and clears EditorShown. None of this happens when the close is refused.
void Teditorform::closeEvent(QCloseEvent* event)
{
    StoreBounds();
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (CurrentAssignment && CurrentAssignment->Lesson)
        afsluitenvraag();
    if (EditorButton)
        EditorButton->setChecked(false);
    if (CurrentAssignment)
        CurrentAssignment->EditorShown = false;
}

// The visibility test here and in moveEvent keeps sizes and positions set before the window shows
// from overwriting the assignment's stored Bounds.
void Teditorform::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        tooncaption();
}

void Teditorform::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        StoreBounds();
}
