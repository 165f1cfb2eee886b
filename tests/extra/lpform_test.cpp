/*
 * Drives the linear programming window as a user would: fill in a model, solve it, then look at
 * the report, the files, the explanation window, the printing and the help. The widgets hold the
 * model while it is edited; solving, saving and closing take it from there, and opening or "Nieuw"
 * fills them again. Windows and dialogs that would wait for a user are replaced by global hooks
 * for the report, the picture, the file chooser and the printer. Each hook has to be put back
 * before the locals it captures are gone, as later tests share it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include "extra/lpfile.h"
#include "extra/lpform.h"
#include "extra/lppicture.h"
#include "extra/lprtfform.h"
#include "formula/dialogs.h"
#include "formula/helppages.h"
#include "plotting/filechooser.h"
#include "plotting/printpreview.h"
#include "richtext/richdocument.h"
#include "richtext/rtfreader.h"
#include "shell/registry.h"
#include "../support/fakedesktop.h"
#include "../support/pdfpages.h"
#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/ontopmessage.h"

namespace {

// A fresh window on the default model; what the report window would show is kept.
struct LpWindow : TProfileScope {
    std::unique_ptr<Tstatlpform> w;
    QByteArray report;
    bool pictureButton = false;
    int reports = 0;
    std::function<void(Trtfform&)> alsoInReport;
    LpWindow()
    {
        // The model is global, so one left by an earlier test is dropped before the window is
        // made; the window then starts on the default model.
        CurrentLpModel.reset();
        // Runs in place of the modal report window, inside StartbuttonClick. The form exists only
        // during that call, so its bytes and button state are copied here, and a test that wants
        // to press its buttons does so through alsoInReport.
        Tstatlpform::ReportRunner() = [this](Trtfform& f) {
            ++reports;
            report = f.ReportBytes();
            pictureButton = f.SpeedButton2->isEnabled();
            if (alsoInReport)
                alsoInReport(f);
        };
        w = std::make_unique<Tstatlpform>();
        w->prepareform();
    }
    ~LpWindow()
    {
        // The window goes first, while the hook is still in place. The hook holds this object's
        // address, so it must not stay set afterwards.
        w.reset();
        Tstatlpform::ReportRunner() = [](Trtfform& f) { f.exec(); };
    }
    // Changes only the widgets; CurrentLpModel keeps its old content until an action of the window
    // copies them. Minimum is the default, so a test that needs Maximum passes false.
    void set(const QString& objective, const QString& lines, bool minimum = true)
    {
        w->Edit1->setText(objective);
        w->RichEdit1->setPlainText(lines);
        (minimum ? w->RadioButton1 : w->RadioButton2)->setChecked(true);
    }
};

// Answers each file dialog with one name for as long as it lives, for opening and saving alike.
// Tests put it in a block of its own, so that the previous answerer is back when the block ends.
struct FileAnswer {
    TFileDialogAnswerer previous;
    explicit FileAnswer(const QString& name)
    {
        previous = SetFileDialogAnswerer([name](const TFileDialogRequest&) {
            TFileDialogReply r;
            r.Accepted = true;
            r.FileName = name;
            return r;
        });
    }
    ~FileAnswer() { SetFileDialogAnswerer(previous); }
};

} // namespace

TEST(LpWindow, DefaultModelSolvesIntoTheReport)
{
    LpWindow t;
    EXPECT_TRUE(t.w->RadioButton1->isChecked());
    EXPECT_EQ(t.w->Edit1->text(), QStringLiteral("Totale kosten = 0,70 rijst+0,50 soja"));
    EXPECT_TRUE(t.w->windowTitle().endsWith(QStringLiteral("Lineair Programmeren")));
    TDialogScript dialogs;
    t.profile.shadowprices = true;
    t.w->StartbuttonClick();
    ASSERT_EQ(t.reports, 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The optimum is 0.66667 rice and 4 soya: 0.70 * 0.66667 + 0.50 * 4 = 2.46667, shown with two
    // decimals as 2.47. The braces and \i are RTF for italics.
    EXPECT_TRUE(t.report.contains("{\\i Totale kosten  } = 2.47"));
    EXPECT_TRUE(t.report.contains(" rijst\t0.66667 "));
    EXPECT_TRUE(t.report.contains(" soja\t4.00000 "));
    EXPECT_TRUE(t.report.contains("Schaduwprijzen"));
    EXPECT_TRUE(t.pictureButton);

    // The setting is read at every solve, so the same window now leaves the section out.
    t.profile.shadowprices = false;
    t.w->StartbuttonClick();
    EXPECT_FALSE(t.report.contains("Schaduwprijzen"));
}

TEST(LpWindow, OutcomesThatGiveNoReportOrNoPicture)
{
    LpWindow t;
    {
        TDialogScript dialogs;
        // Unbounded: x - y <= 1 holds for any large y, so the maximum of x + y has no limit. The
        // next model contradicts itself and gets the message without the second line.
        t.set(QStringLiteral("x + y"), QStringLiteral("x - y <= 1"), false);
        t.w->StartbuttonClick();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Geen oplossing.\rOnbegrensd"));
        t.set(QStringLiteral("x + y"), QStringLiteral("x + y >= 4\nx + y <= 2"));
        t.w->StartbuttonClick();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Geen oplossing."));
        EXPECT_EQ(t.reports, 0);
    }
    // Three variables can be solved and reported but not drawn in a plane, so only the picture
    // button is off.
    t.set(QStringLiteral("x + y + z"), QStringLiteral("x + y + z >= 3"));
    t.w->StartbuttonClick();
    EXPECT_EQ(t.reports, 1);
    EXPECT_FALSE(t.pictureButton);
}

// Right-hand sides beyond 2^64 are numbers like any other: x + y <= b gives the maximum b.
TEST(LpWindow, LargeRightHandSidesSolve)
{
    LpWindow t;
    // 2^64 is about 18.4 * 10^18, so the first value lies just below it, the second just above and
    // the third far beyond.
    for (const char* b : {"18000000000000000000", "19000000000000000000", "100000000000000000000000"}) {
        TDialogScript dialogs;
        t.reports = 0;
        t.set(QStringLiteral("x + y"), QStringLiteral("x + y <= ") + QString::fromLatin1(b), false);
        t.w->StartbuttonClick();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << b << ": " << dialogs.messages().join('|').toStdString();
        EXPECT_EQ(t.reports, 1) << b;
    }
}

TEST(LpWindow, ReportSavesExactBytesCopiesAndReportsAFailedSave)
{
    LpWindow t;
    QTemporaryDir dir;
    // Braces and the backslash are control characters in RTF and the accented letter is outside
    // ASCII, so these names come through only if the report escapes them.
    t.set(QStringLiteral("a{b\\c = x + prijs_\u00e9"), QStringLiteral("x + prijs_\u00e9 >= 2"));
    const QString file = dir.filePath(QStringLiteral("verslag"));
    // These steps run while the report is open. The file name gets no extension here; the report
    // adds .RTF itself. The failed save comes last, with its own script to catch the message.
    t.alsoInReport = [&](Trtfform& f) {
        {
            FileAnswer answer(file);
            f.SpeedButton15Click();
        }
        f.BitBtn3Click();
        TDialogScript dialogs;
        EXPECT_FALSE(f.SaveReport(dir.filePath(QStringLiteral("geen/map/x.rtf"))));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Het bestand kan niet worden opgeslagen")));
    };
    t.w->StartbuttonClick();
    QFile saved(file + QStringLiteral(".RTF"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes, t.report);
    // Equal bytes show only that saving changed nothing; reading them as RTF shows that the
    // escaped names come back as they were typed.
    TRichDocument doc;
    ASSERT_TRUE(LoadRtfDocument(doc, bytes));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("a{b\\c ")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral(" prijs_\u00e9\t")));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The clipboard offers the same RTF bytes as the file, and plain text for programs that do not
    // take RTF.
    EXPECT_EQ(mime->data(QStringLiteral("text/rtf")), bytes);
    EXPECT_TRUE(mime->text().contains(QStringLiteral("prijs_\u00e9")));
}

TEST(LpWindow, FilesNewAndTheExplanationWindow)
{
    LpWindow t;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dieet.lp"));
    // Toggle down, edit, toggle up: the model holds the edit.
    t.w->SpeedButton1->click();
    ASSERT_NE(t.w->ExplanationForm, nullptr);
    EXPECT_TRUE(t.w->ExplanationForm->RichEdit1->toPlainText().startsWith(QStringLiteral("De regering")));
    t.w->ExplanationForm->RichEdit1->setPlainText(QStringLiteral("Nieuwe uitleg\nregel twee"));
    t.w->SpeedButton1->click();
    // The second click destroys the window, so a null pointer means closed by the button. Its text
    // has gone into the model, one entry per line.
    EXPECT_EQ(t.w->ExplanationForm, nullptr);
    EXPECT_EQ(CurrentLpModel->Explanation, (QStringList{QStringLiteral("Nieuwe uitleg"), QStringLiteral("regel twee")}));

    // Saved with Maximum and a changed line; read back in a new model.
    t.set(QStringLiteral("w = x"), QStringLiteral("x <= 3"), false);
    {
        FileAnswer answer(file);
        t.w->Opslaan1Click();
    }
    EXPECT_TRUE(t.w->windowTitle().endsWith(QStringLiteral(" | dieet.lp")));
    t.w->Nieuw2Click();
    EXPECT_TRUE(t.w->Edit1->text().isEmpty());
    {
        FileAnswer answer(file);
        t.w->openen1Click();
    }
    EXPECT_TRUE(t.w->RadioButton2->isChecked());
    EXPECT_EQ(t.w->Edit1->text(), QStringLiteral("w = x"));
    // "Nieuw" came in between, so the explanation can only have come from the file.
    EXPECT_EQ(CurrentLpModel->Explanation.first(), QStringLiteral("Nieuwe uitleg"));
    // A file that cannot be read keeps the model.
    {
        // The block closes the file, so its text is on disk before the window opens it.
        QFile bad(dir.filePath(QStringLiteral("slecht.lp")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("geen lp");
    }
    {
        TDialogScript dialogs;
        FileAnswer answer(dir.filePath(QStringLiteral("slecht.lp")));
        t.w->openen1Click();
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_EQ(t.w->Edit1->text(), QStringLiteral("w = x"));

    // The close box hides the window and releases the toggle; "Nieuw" with it open
    // empties everything.
    t.w->SpeedButton1->click();
    ASSERT_NE(t.w->ExplanationForm, nullptr);
    t.w->ExplanationForm->close();
    EXPECT_FALSE(t.w->SpeedButton1->isChecked());
    // After the close box the window still exists and is only hidden, so a non-null pointer does
    // not mean it is visible. The next click shows it again.
    EXPECT_NE(t.w->ExplanationForm, nullptr);
    t.w->SpeedButton1->click();
    t.w->Nieuw2Click();
    EXPECT_EQ(t.w->ExplanationForm, nullptr);
    EXPECT_TRUE(t.w->Edit1->text().isEmpty());
    EXPECT_TRUE(t.w->RichEdit1->toPlainText().isEmpty());
    EXPECT_TRUE(CurrentLpModel->Explanation.isEmpty());

    // Closing copies the widgets into the model; destroying frees it.
    t.set(QStringLiteral("k = y"), QStringLiteral("y <= 1"));
    t.w->close();
    EXPECT_EQ(CurrentLpModel->Objective, QStringLiteral("k = y"));
    EXPECT_TRUE(CurrentLpModel->Minimise);
    // The window owns the global model's lifetime: CurrentLpModel must not be used after this. The
    // fixture's own reset then finds nothing left to destroy.
    t.w.reset();
    EXPECT_EQ(CurrentLpModel, nullptr);
}

TEST(LpWindow, TopicIsRegistered)
{
    EXPECT_TRUE(TopicWindowRegistered(tcLinearProgramming));
}

// The window, its report and the picture of the diet problem, kept for looking at.
TEST(LpWindow, PicturesOfTheDietProblem)
{
    if (PictureFolder().isEmpty())
        GTEST_SKIP() << "set PLOTMIRA_PICTURES to a folder to look at the pictures";
    LpWindow t;
    t.w->resize(800, 600);
    t.w->show();
    KeepPicture(t.w->grab(), QStringLiteral("lp_window.png"));
    t.alsoInReport = [](Trtfform& f) {
        f.resize(640, 480);
        f.show();
        KeepPicture(f.grab(), QStringLiteral("lp_report.png"));
    };
    // A copy and not a reference: the next statement overwrites the runner itself, and the old one
    // has to be put back at the end.
    const auto previous = LpPictureRunner();
    LpPictureRunner() = [](Tlpshowform& f) {
        f.resize(600, 500);
        f.show();
        f.Redraw();
        KeepPicture(f.grab(), QStringLiteral("lp_picture.png"));
    };
    t.w->StartbuttonClick();
    ASSERT_EQ(t.reports, 1);
    t.w->SpeedButton2Click();
    LpPictureRunner() = previous;
}

TEST(LpWindow, PrintingPathsAndHelp)
{
    // Declared before the window, so that there is no printer during the window's whole life and
    // each job has to propose a PDF file.
    TNoPrinterScope noPrinter;
    LpWindow t;
    QTemporaryDir dir;
    QStringList names, proposals, written;
    bool cancel = false;
    const TPrinterChooser previous = PrinterChooser();
    // Stands in for the print dialog. It notes the job's name and proposed file before changing
    // them, so the lists show what the window asked for; returning false is the user pressing
    // cancel.
    PrinterChooser() = [&](QPrinter& printer, QWidget*) {
        names << printer.docName();
        proposals << printer.outputFileName();
        if (cancel)
            return false;
        // The name has already been added, so the first job writes out1.pdf and written[0] belongs
        // to it. A cancelled fifth job would have been out5.pdf.
        written << dir.filePath(QStringLiteral("out%1.pdf").arg(names.size()));
        printer.setOutputFileName(written.back());
        return true;
    };
    t.w->BitBtn12Click(); // "Uitvoer" of a new model
    {
        FileAnswer answer(dir.filePath(QStringLiteral("fabriek.lp")));
        t.w->opslaanAls1Click();
    }
    t.w->BitBtn12Click(); // "Uitvoer": the saved model as text
    t.alsoInReport = [](Trtfform& f) { f.BitBtn4Click(); };
    t.w->StartbuttonClick(); // the report's "Printer"
    t.w->SpeedButton1->click();
    ASSERT_NE(t.w->ExplanationForm, nullptr);
    t.w->ExplanationForm->BitBtn1Click();
    cancel = true;
    t.w->BitBtn12Click(); // a cancelled print dialog prints nothing
    PrinterChooser() = previous;

    ASSERT_EQ(names.size(), 5);
    const QString model = dir.filePath(QStringLiteral("fabriek.lp"));
    // In order: the new model, which has no path yet, the saved model, the report under its fixed
    // title, the explanation under the model's path, and the cancelled job, which still reached
    // the dialog.
    EXPECT_EQ(names, QStringList({QString(), model, QString::fromLatin1(LpPrintTitle), model, model}));
    // Without a printer: a PDF file that can be written, named after the model beside it
    // (a new model in the home folder), the report under its title without the colon.
    EXPECT_EQ(QFileInfo(proposals[0]).absolutePath(), QDir::homePath());
    EXPECT_TRUE(QFileInfo(proposals[0]).fileName().startsWith(QStringLiteral("Lineair programmeren")));
    EXPECT_EQ(proposals[1], dir.filePath(QStringLiteral("fabriek.pdf")));
    EXPECT_EQ(proposals[2], dir.filePath(QStringLiteral("Plotmira Lineair programmeren.pdf")));
    EXPECT_EQ(proposals[3], dir.filePath(QStringLiteral("fabriek.pdf")));
    ASSERT_EQ(written.size(), 4);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out5.pdf"))));
    // One set of margins: the model's text and the report start 2 cm from the paper's
    // left and top edge.
    for (const int i : {1, 2}) {
        const std::vector<QImage> pages = PdfPages(written[i]);
        ASSERT_FALSE(pages.empty()) << i;
        const QRect text = PixelsWhere(pages[0], IsDark);
        EXPECT_NEAR(text.left(), CmToPixels(2), CmToPixels(0.3)) << i;
        EXPECT_NEAR(text.top(), CmToPixels(2), CmToPixels(0.4)) << i;
        KeepPicture(pages[0], QStringLiteral("lp_print_%1.png").arg(i));
    }

    // Catches the address the help button opens, so that no browser starts.
    TFakeDesktop desktop;
    t.w->BitBtnHelp->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toString(), HelpTopicAddress(1100));
}

// The explanation stays on top in the middle of the screen; a refusal of the LP window
// opens above it, and the explanation sits centred at its size.
TEST(LpExplanation, CentredAndMessagesOpenAboveIt)
{
    LpWindow t;
    t.w->show();
    t.w->SpeedButton1->click();
    ASSERT_NE(t.w->ExplanationForm, nullptr);
    Tlptoelichtingsform& e = *t.w->ExplanationForm;
    EXPECT_EQ(e.size(), QSize(348, 422));
    const QRect screen = t.w->screen()->availableGeometry();
    // Centres are whole pixels, so an odd size in an even space cannot match exactly; two pixels
    // in total are allowed.
    EXPECT_LE((e.geometry().center() - screen.center()).manhattanLength(), 2);
    // Without an objective the model is refused, which makes the Start button show the message
    // this test needs.
    t.set(QString(), QStringLiteral("x + y <= 4"));
    CheckMessageAbove(e, *t.w, [&](const bool&) { t.w->Startbutton->click(); });
}
