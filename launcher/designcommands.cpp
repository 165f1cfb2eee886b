// The design commands of the main window.
#include "launcher/designcommands.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeView>

#include "launcher/copyplan.h"
#include "launcher/fileedit.h"
#include "launcher/guidesettings.h"
#include "launcher/fontbackground.h"
#include "launcher/headerform.h"
#include "launcher/pictureform.h"
#include "launcher/planwalks.h"
#include "launcher/plantree.h"
#include "launcher/richviewform.h"
#include "launcher/rvactions.h"
#include "launcher/starterform.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "richtext/stylesheet.h"

namespace {

// Index in Notebook1 of the authoring page; FontBackgroundClick uses it to choose how the open
// starter is closed.
constexpr int kAuthoringPage = 0;

// The colour new documents get is white while an editor window is open, and is put
// back however the command ends.
class TDefaultColourScope {
public:
    TDefaultColourScope() : saved_(TrvActionsResource::Instance().DefaultColor)
    {
        // The setting belongs to the shared actions resource, so whoever reads it sees white until
        // the destructor runs.
        TrvActionsResource::Instance().DefaultColor = Qt::white;
    }
    ~TDefaultColourScope() { TrvActionsResource::Instance().DefaultColor = saved_; }
    // Not copyable, because a copy's destructor would write the saved colour back a second time,
    // possibly while another scope is still active.
    TDefaultColourScope(const TDefaultColourScope&) = delete;
    TDefaultColourScope& operator=(const TDefaultColourScope&) = delete;

private:
    QColor saved_;
};

// The comment goes back into the plan, not into a file: closing asks nothing.
class TCommentForm : public Trichviewform {
public:
    explicit TCommentForm(QWidget* parent) : Trichviewform(parent, {}) { SetDocumentName(QStringLiteral("Commentaar")); }

protected:
    // Goes straight to QDialog, past the editor window's own handling. CommentClick stores the
    // text after the window closes, whatever the result.
    void reject() override { QDialog::reject(); }
};

// The current folder belongs to the whole process and stays changed after the command. A plan
// without a folder leaves it alone.
void EnterPlanFolder(const tstartplanning& plan)
{
    if (!plan.Folder.isEmpty())
        QDir::setCurrent(plan.Folder);
}

} // namespace

// The form must have made its actions and buttons before this runs. As a child of the form, this
// object is deleted with it.
TDesignCommands::TDesignCommands(TstarterForm& form) : QObject(&form), m_form(form)
{
    connect(form.TitlesDesignAction, &QAction::triggered, this, &TDesignCommands::TitlesDesignClick);
    connect(form.TitlesButton, &QPushButton::clicked, this, &TDesignCommands::TitlesDesignClick);
    connect(form.CopyFromPlanAction, &QAction::triggered, this, &TDesignCommands::CopyFromPlanClick);
    connect(form.FontBackgroundAction, &QAction::triggered, this, &TDesignCommands::FontBackgroundClick);
    connect(form.RvfEditorAction, &QAction::triggered, this, &TDesignCommands::RvfEditorClick);
    connect(form.OnTopEditorButton, &QPushButton::clicked, this, &TDesignCommands::RvfEditorClick);
    connect(form.CommentAction, &QAction::triggered, this, &TDesignCommands::CommentClick);
    // The order gives each action its position number, and must match the places table in
    // PictureClick.
    const QAction* pictures[] = {form.LeftPictureAction, form.MiddlePictureAction, form.RightPictureAction,
        form.BackgroundPictureAction};
    for (int position = 0; position < 4; ++position)
        connect(pictures[position], &QAction::triggered, this, [this, position] { PictureClick(position); });
}

// The editor windows are not deleted here; they are made with the main window as parent, which
// owns them.
TDesignCommands::~TDesignCommands() = default;

// When run is set it stands in for exec, so the commands can be answered without showing a window.
int TDesignCommands::Run(QDialog& dialog)
{
    return run ? run(dialog) : dialog.exec();
}

// The dialog works on what Fill gave it, and the plan is written only by WriteBack after OK. The
// form's own colour and font pickers are lent to the dialog as callbacks.
void TDesignCommands::TitlesDesignClick()
{
    m_form.afsluitenstarter();
    TForm2 dialog(&m_form);
    dialog.askColour = [this](TColor& c) { return m_form.AskColour(c); };
    dialog.askFont = [this](TPlanFont& f) { return m_form.AskFont(f); };
    dialog.Fill(*CurrentPlan);
    dialog.verwerkrechten(CurrentPlan->Rights);
    if (Run(dialog) != QDialog::Accepted)
        return;
    dialog.WriteBack(*CurrentPlan);
    m_form.ResizeHandler();
    m_form.prepareform();
}

void TDesignCommands::PictureClick(int position)
{
    tstartplanning& plan = *CurrentPlan;
    // Sends the picture dialog through Run as well, so a set run function answers it too.
    const auto runner = [this](Tpictureform& f) { return Run(f); };
    struct TPlace {
        std::optional<QByteArray>& bmp;
        std::unique_ptr<tjpegplaatje>& jpeg;
        QWidget* screen;
    };
    // The entries refer to the plan's own members, so a chosen picture goes directly into the
    // plan. The last field is the widget whose size is passed along for that place.
    const TPlace places[] = {
        {plan.LeftPictureBmp, plan.LeftPictureJpeg, m_form.Image1},
        {plan.MiddlePictureBmp, plan.MiddlePictureJpeg, m_form.Image2},
        {plan.RightPictureBmp, plan.RightPictureJpeg, m_form.Image3},
        {plan.BackgroundBmp, plan.BackgroundJpeg, m_form.Notebook1},
    };
    // position is not checked and must be 0 to 3.
    const TPlace& place = places[position];
    if (!ChoosePlanPicture(&m_form, place.bmp, place.jpeg, place.screen->size(), runner))
        return;
    m_form.SetModified();
    // The background needs prepform; a header picture only needs the header shown again.
    if (position == 3)
        m_form.prepform();
    else
        m_form.toonkop();
}

void TDesignCommands::CopyFromPlanClick()
{
    m_form.ShowAuthoringPage();
    TKopieerform dialog(&m_form);
    dialog.Prepare(CurrentPlan->Rights);
    if (Run(dialog) != QDialog::Accepted)
        return;
    // The name is tested again here because a run function can accept the dialog without going
    // through the OK button.
    const QString name = dialog.bestandbrivanto->fileName().trimmed();
    if (name.isEmpty())
        return;
    // A plan file that cannot be read whole gives its reader's message and nothing. A
    // relative name lies beside the plan (or, for a plan without a folder, the launcher).
    const QString base = CurrentPlan->Folder.isEmpty() || CurrentPlan->FromUrl ? LauncherFolder() : CurrentPlan->Folder;
    // An absolute name is kept as it is; "a.brv" is looked up in base. The other plan lives until
    // this method returns and is then destroyed with whatever was not taken from it.
    std::unique_ptr<tstartplanning> other = tstartplanning::CreateFromFile(QDir(base).absoluteFilePath(name));
    if (!other || other->FullPath.isEmpty())
        return;
    // Whether items will come must be asked before copying, since CopyFromOtherPlan empties the
    // other root's list. The first tab is selected before the branches go in.
    const TCopyParts parts = dialog.Parts();
    if (parts[cpItems] && other->Root && !other->Root->Children.isEmpty())
        m_form.TabSet1->setCurrentIndex(0);
    // Only a copy that took something marks the plan as changed; the form is prepared again either
    // way.
    if (CopyFromOtherPlan(*CurrentPlan, *other, parts, *m_form.PlanTree))
        m_form.SetModified();
    m_form.prepareform();
}

void TDesignCommands::FontBackgroundClick()
{
    if (m_form.Notebook1->currentIndex() != kAuthoringPage)
        m_form.afsluitenstarter2();
    else
        m_form.afsluitenstarter();
    Taanpassenform dialog(&m_form);
    // Both colour boxes share one picker. The colour is converted to the plan's form and back, and
    // c is changed only when the picker was accepted.
    dialog.RVColorCombo1->askColour = dialog.cmbColor->askColour = [this](QColor& c) {
        TColor t = TColorFromColor(c);
        if (!m_form.AskColour(t))
            return false;
        c = ColorFromTColor(t, Qt::white);
        return true;
    };
    // Remembered before the dialog runs, to tell later whether the user chose another text colour.
    const QColor shownFontColour = dialog.RVColorCombo1->Colour;
    if (Run(dialog) == QDialog::Accepted) {
        TFontAndBackground options;
        options.pages = dialog.CheckBox1->isChecked();
        options.lessons = dialog.CheckBox2->isChecked();
        options.onTop = dialog.CheckBox3->isChecked();
        options.linkedPlans = dialog.CheckBox4->isChecked();
        options.background = dialog.cmbColor->Colour;
        options.textColour = dialog.RVColorCombo1->Colour;
        options.fontName = dialog.ReadDocumentFontName();
        // A sheet of its own for this run. The on-top editor keeps its styles in RVStyle1, so
        // these are updated separately below.
        TRichStyleSheet sheet = Trichviewform::EditorStyleSheet(); // the page editor's styles
        TProgramUse uses;
        ApplyFontAndBackground(*CurrentPlan, options, sheet, uses);
        // Applies only once the on-top editor has been made. Its page colour and font name are set
        // each time, but its text colours only when the choice differs from the one first shown,
        // so a plain OK keeps them.
        if (m_onTop) {
            m_onTop->editor->SetPageColour(options.background);
            for (TRichTextStyle& style : m_onTop->RVStyle1.TextStyles) {
                if (options.textColour != shownFontColour)
                    style.Format.setForeground(options.textColour);
            }
            SetFontNameOfStyles(m_onTop->RVStyle1, options.fontName);
        }
    }
    // Also runs after a cancel, because the starter was closed before the dialog opened.
    m_form.toonstarter();
}

void TDesignCommands::RvfEditorClick()
{
    m_form.afsluitenstarter();
    EnterPlanFolder(*CurrentPlan);
    // Must stand before the window is made and stay until Run returns, so that both the making and
    // the editing see white.
    TDefaultColourScope colour;
    if (!m_onTop)
        m_onTop = new Trichviewform(&m_form);
    Run(*m_onTop);
}

void TDesignCommands::CommentClick()
{
    // The open starter is closed first, even when the command then stops because the plan has a
    // previous plan.
    m_form.afsluitenstarter();
    if (CurrentPlan->PreviousPlan)
        return;
    EnterPlanFolder(*CurrentPlan);
    TDefaultColourScope colour;
    if (!m_comment)
        m_comment = new TCommentForm(&m_form);
    // Always the shown plan's comment: closing writes the window back into it.
    TRichDocument& doc = *m_comment->Document();
    // The window is reused, so this clears the text of the last comment shown; without it a plan
    // with an empty comment would show that text. doc was taken before this call and is used after
    // it, so the window must keep the same document object.
    TrvActionsResource::Instance().NewDocument(*m_comment->editor);
    if (!CurrentPlan->CommentDocument.Bytes.isEmpty())
        LoadAnyRichDocument(doc, CurrentPlan->CommentDocument.Bytes);
    // Filling the window is not an edit by the user.
    doc.setModified(false);
    Run(*m_comment);
    // The result of Run is not looked at: every way of closing stores the text and marks the plan
    // as changed.
    CurrentPlan->CommentDocument.Bytes = SaveRichDocument(doc);
    m_form.SetModified();
}
