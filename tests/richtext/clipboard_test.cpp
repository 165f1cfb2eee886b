// Clipboard, drag and drop, and undo of the rich-text editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QUrl>

#include "formula/dialogs.h"
#include "richsample.h"
#include "richtext/richactions.h"
#include "richtext/richclipboard.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "tests/support/pictures.h"

namespace {

// The selection lives in the returned cursor alone: MimeForSelection takes it as it is, while an
// editor has to be given it with setTextCursor before cut() can use it.
QTextCursor SelectAll(TRichDocument& doc)
{
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    return c;
}

// A question table copied in the own form keeps its four values and its hint in
// another document; the RTF of the same copy has no place for them.
TEST(RichClipboard, QuestionTableKeepsValuesAndHintInTheOwnForm)
{
    TRichDocument source;
    QTextCursor c(&source);
    // A paragraph before the table lets the test see further down how the first pasted paragraph
    // joins the text already in the target.
    c.insertText("voor");
    c.insertBlock();
    QTextTable* table = InsertQuestionTable(c);
    TRVTableItemInfo(table).SetHint(QStringLiteral("1_Score%1%1Punten"));
    // Set by hand, so that at least one cell carries this flag as true; a copy that lost it would
    // otherwise compare equal, false to false.
    TRVTableCellData(table, 1, 1).SetControlled(true);

    // The caller owns the returned object. It holds several forms of the same selection side by
    // side, and PasteMime picks one of them.
    std::unique_ptr<QMimeData> data(MimeForSelection(source, SelectAll(source)));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(RichMimeType));
    EXPECT_TRUE(data->hasFormat("text/rtf"));
    EXPECT_TRUE(data->text().contains("zeven"));

    TRichDocument target;
    QTextCursor t(&target);
    // The cursor stands behind this text after the insert, so the paste lands there: "eerder " and
    // "voor" must end up in one paragraph.
    t.insertText("eerder ");
    ASSERT_EQ(PasteMime(target, t, *data), TPasteResult::Inserted);
    ASSERT_EQ(target.Tables().size(), 1);
    QTextTable* pasted = target.Tables().first();
    EXPECT_EQ(TRVTableItemInfo(pasted).Hint(), "1_Score%1%1Punten");
    // The source cells give the expected values. Each is compared with the cell at the same row
    // and column of the pasted table, so shifted cells fail as well.
    for (const TRVTableCellData& cell : TRVTableItemInfo(table).Cells()) {
        const TRVTableCellData copy(pasted, cell.Row(), cell.Column());
        EXPECT_EQ(copy.rvcelloptions(), cell.rvcelloptions()) << cell.Row() << "," << cell.Column();
        EXPECT_EQ(copy.rvchecked(), cell.rvchecked());
        EXPECT_EQ(copy.rvselected(), cell.rvselected());
        EXPECT_EQ(copy.RVcontrolled(), cell.RVcontrolled());
    }
    EXPECT_TRUE(target.begin().text().startsWith("eerder voor"));

    // The RTF bytes go into an object of their own, because PasteMime would otherwise find the own
    // form in the same data.
    QMimeData rtfOnly;
    rtfOnly.setData("text/rtf", data->data("text/rtf"));
    TRichDocument fromRtf;
    QTextCursor r(&fromRtf);
    ASSERT_EQ(PasteMime(fromRtf, r, rtfOnly), TPasteResult::Inserted);
    ASSERT_EQ(fromRtf.Tables().size(), 1);
    // The table and its words survive the way through RTF, but the cells come out as ordinary
    // ones.
    EXPECT_FALSE(TRVTableItemInfo(fromRtf.Tables().first()).HasQuestionCells());
    EXPECT_TRUE(fromRtf.toPlainText().contains("zeven"));
}

// Pictures of the copy join the target under free names; controls are copies.
TEST(RichClipboard, PicturesAndControlsTravelWithTheCopy)
{
    auto source = MakeSampleDocument();
    TRichDocument target;
    // A black picture under the source's first name forces a clash; its known bytes tell further
    // down which picture that name still leads to.
    target.AddImageNamed(source->ImageNames().first(), SamplePng(Qt::black)); // the name is taken
    QTextCursor t(&target);
    std::unique_ptr<QMimeData> data(MimeForSelection(*source, SelectAll(*source)));
    ASSERT_EQ(PasteMime(target, t, *data), TPasteResult::Inserted);
    EXPECT_EQ(target.Controls().size(), source->Controls().size());
    // The source is asked about a widget of the target; 0 means that it does not know this widget.
    for (const auto& ref : target.Controls())
        EXPECT_EQ(source->ControlIdOf(ref.widget), 0) << "a copy, not the source's widget";
    // One picture was there and one came along, so the clash led to a second name and not to a
    // replaced picture.
    EXPECT_EQ(target.ImageNames().size(), 2);
    EXPECT_EQ(target.ImageBytes(source->ImageNames().first()), SamplePng(Qt::black)) << "the old picture stays";
    EXPECT_EQ(SaveRichDocument(*SelectionDocument(target, SelectAll(target))).size() > 0, true);
}

// Each case fills its own mime data, pastes it into an empty document and checks both the result
// and what the document holds afterwards. The refused cases check the document too, since a
// refusal must leave nothing behind.
TEST(RichClipboard, PasteKinds)
{
    QTemporaryDir dir;
    // f closes when it goes out of scope at the return, so the bytes are on disk before a case
    // reads the URL. The files last as long as dir.
    auto file = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(f.fileName());
    };
    TRichDocument part;
    QTextCursor(&part).insertText("uit bestand");
    const QUrl png = file("p.png", SamplePng(Qt::blue)), text = file("t.txt", "gewone tekst"),
               own = file("d.pmrt", SaveRichDocument(part));

    struct TCase {
        const char* name;
        // A std::function and not a plain function pointer, because some cases capture the file
        // URLs above; those must outlive the table.
        std::function<void(QMimeData&)> fill;
        TPasteResult result;
        std::function<void(TRichDocument&)> check;
    };
    // Several file URLs in one paste stand or fall together: with p.png and t.txt the text file
    // gets the whole paste refused, and the picture is not inserted either.
    const TCase cases[] = {
        {"text", [](QMimeData& m) { m.setText("hallo\nwereld"); }, TPasteResult::Inserted,
            [](TRichDocument& d) { EXPECT_EQ(d.toPlainText(), "hallo\nwereld"); }},
        {"rtf", [](QMimeData& m) { m.setData("text/rtf", "{\\rtf1 {\\b vet}\\par}"); }, TPasteResult::Inserted,
            [](TRichDocument& d) { EXPECT_TRUE(d.toPlainText().contains("vet")); }},
        {"image", [](QMimeData& m) { m.setImageData(QImage(5, 5, QImage::Format_RGB32)); }, TPasteResult::Inserted,
            [](TRichDocument& d) { EXPECT_EQ(d.ImageNames().size(), 1); }},
        {"web address as link", [](QMimeData& m) { m.setUrls({QUrl("https://voorbeeld.nl/x")}); },
            TPasteResult::Inserted,
            [](TRichDocument& d) {
                // find returns a cursor with the match selected, and charFormat reads the
                // character before its position, here the last one of the address. Without a match
                // the cursor is null and the comparison of the link fails.
                const QTextCharFormat f = d.find("https://voorbeeld.nl/x").charFormat();
                EXPECT_EQ(f.anchorHref(), "https://voorbeeld.nl/x");
            }},
        {"picture file", [&](QMimeData& m) { m.setUrls({png}); }, TPasteResult::Inserted,
            [](TRichDocument& d) { EXPECT_EQ(d.ImageNames().size(), 1); }},
        {"own-form file", [&](QMimeData& m) { m.setUrls({own}); }, TPasteResult::Inserted,
            [](TRichDocument& d) { EXPECT_EQ(d.toPlainText(), "uit bestand"); }},
        {"other file", [&](QMimeData& m) { m.setUrls({png, text}); }, TPasteResult::Refused,
            [](TRichDocument& d) { EXPECT_TRUE(d.isEmpty() && d.ImageNames().isEmpty()); }},
        {"metafile", [](QMimeData& m) { m.setData("image/x-emf", "EMF"); }, TPasteResult::Refused,
            [](TRichDocument& d) { EXPECT_TRUE(d.isEmpty()); }},
        {"damaged own form", [](QMimeData& m) {
                // Usable plain text lies beside the damaged own form, yet the paste is refused
                // instead of falling back on it.
                m.setData(RichMimeType, "PMRT\x01");
                m.setText("niet dit");
            },
            TPasteResult::Refused, [](TRichDocument& d) { EXPECT_TRUE(d.isEmpty()); }},
        {"structure and control characters in text",
            [](QMimeData& m) { m.setText(QString("a") + QChar(0xFFFC) + QChar(0xFDD0) + "b" + QChar(1) + QChar(0) + "\r\nc\rd\te"); },
            TPasteResult::Inserted,
            [](TRichDocument& d) {
                // The object character, U+FDD0, U+0001 and the null character drop out, which
                // joins "a" and "b". "\r\n" and the single "\r" each become one paragraph break,
                // and the tab stays.
                EXPECT_EQ(d.toPlainText(), "ab\nc\nd\te");
                TRichDocument back;
                // ASSERT returns from this check function only, so a failure here does not cut the
                // loop over the cases short.
                ASSERT_EQ(LoadRichDocument(back, SaveRichDocument(d)), TRichLoadResult::Ok);
                EXPECT_EQ(back.toPlainText(), d.toPlainText()) << "all of it is stored";
            }},
    };
    // A new document and new data in each round keep the cases independent of each other and of
    // their order.
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        TRichDocument doc;
        QTextCursor c(&doc);
        QMimeData data;
        tc.fill(data);
        EXPECT_EQ(PasteMime(doc, c, data), tc.result);
        tc.check(doc);
    }
}

// A drop of the own form on the editor keeps the question cells; a dropped
// metafile is refused with the message.
// Whatever a paste lets in, the document's own reader takes back after a save; what it
// would refuse, and more paragraphs than an editor handles quickly, is refused at the
// paste with a message, before anything changes.
TEST(RichPasteLimits, APasteThatSavesOpensAgainAndTooMuchIsRefusedWhole)
{
    TRichEditor editor;
    TRichDocument doc;
    editor.SetRichDocument(&doc);
    // Typed through the editor, so the document holds text that a refused paste could damage; the
    // copy in before is compared with it later.
    QTest::keyClicks(&editor, "Begin ");
    const QString before = doc.toPlainText();
    // The clipboard takes ownership of data, so each call needs a fresh object made with new,
    // never one on the stack.
    const auto paste = [&](QMimeData* data) {
        QApplication::clipboard()->setMimeData(data);
        editor.paste();
    };

    // One line of 17,000,000 characters, longer than one stored run may be (pasted into
    // a document no editor lays out, which would take minutes for such a line).
    {
        TRichDocument plain;
        QTextCursor at(&plain);
        at.insertText(QStringLiteral("Begin "));
        // PasteMime takes a reference, so this object may live on the stack, unlike those handed
        // to the clipboard.
        QMimeData line;
        line.setText(QString(17'000'000, QLatin1Char('x')));
        ASSERT_EQ(PasteMime(plain, at, line), TPasteResult::Inserted);
        const QByteArray saved = SaveRichDocument(plain);
        TRichDocument back;
        ASSERT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);
        EXPECT_EQ(back.toPlainText(), plain.toPlainText());
        // Equal bytes on the second save show that dividing the long line for storage leaves no
        // trace in the document that was read.
        EXPECT_EQ(SaveRichDocument(back), saved);
    }

    // 600,000 short paragraphs, as text and as RTF: refused at once, nothing changed.
    QString lines;
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 600'000; ++i) {
        // Each line is three characters, so the text has 1,800,000 characters and the RTF about
        // 3.6 MB. Both lie far below 128 MB, so it is the number of paragraphs that gets them
        // refused.
        lines += QStringLiteral("r%1\n").arg(i % 10);
        rtf += "r\\par\n";
    }
    rtf += "}";
    for (const bool asRtf : {false, true}) {
        // A new script in each round collects that round's messages alone, so the comparison below
        // also proves that the text is shown exactly once.
        TDialogScript dialogs;
        auto* many = new QMimeData;
        if (asRtf)
            many->setData(QStringLiteral("text/rtf"), rtf);
        else
            many->setText(lines);
        QElapsedTimer clock;
        // Started after the data is built, so the 3000 ms cover only the clipboard and the
        // refusal.
        clock.start();
        paste(many);
        EXPECT_LT(clock.elapsed(), 3000) << asRtf;
        EXPECT_EQ(doc.toPlainText(), before) << asRtf;
        EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Dit is te veel om in te voegen: een document kan niet meer dan 128 MB bewaren, "
                                       "en een keer plakken of inlezen brengt hoogstens 50000 alinea's.")})
            << asRtf;
    }
    // As many as a paste may bring come in within a few seconds.
    {
        auto* enough = new QMimeData;
        // 49,999 line ends and a last line without one make exactly 50,000 paragraphs. The first
        // line joins the paragraph with "Begin ", so the block count is 50,000 too and not 50,001.
        enough->setText(QStringLiteral("r\n").repeated(49'999) + QStringLiteral("r"));
        QElapsedTimer clock;
        clock.start();
        paste(enough);
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(doc.blockCount(), 50'000);
        // Takes the pasted paragraphs out again, so the picture part below starts from a small
        // document.
        doc.undo();
    }

    // Pictures of 2850 by 2850 as bitmaps (24 MB each): five fit a document, a sixth
    // would make it one its reader refuses.
    const QByteArray bmp = PictureFileBytes(2850, 2850, "BMP", Qt::darkCyan);
    // Guards the sums below: with more than 24,000,000 bytes each, six pictures come to over
    // 144,000,000, which is past 128 MB (134,217,728).
    ASSERT_GT(bmp.size(), 24'000'000);
    int inserted = 0;
    TPasteResult result = TPasteResult::Inserted;
    // The bound of 7 ends the loop even if nothing is refused; the count would then be 7 and the
    // check for 5 would fail.
    while (inserted < 7 && result == TPasteResult::Inserted) {
        QTextCursor c = editor.textCursor();
        result = InsertFileBytes(doc, c, bmp);
        // The comparison adds 1 or 0, so the refused sixth try is not counted: five successes,
        // then TooLarge ends the loop.
        inserted += result == TPasteResult::Inserted;
    }
    EXPECT_EQ(inserted, 5);
    EXPECT_EQ(result, TPasteResult::TooLarge);
    // The refused picture must have left nothing in the document, or this save would go past the
    // limit.
    const QByteArray saved = SaveRichDocument(doc);
    EXPECT_LE(saved.size(), TRichLimits::MaxDocumentBytes);
    TRichDocument back;
    EXPECT_EQ(LoadRichDocument(back, saved), TRichLoadResult::Ok);

    // A document that holds more all the same (built by other means than a paste) is
    // not saved: the message says why and the old file stays as it was.
    for (int i = 0; i < 2; ++i) {
        QTextCursor end(&doc);
        end.movePosition(QTextCursor::End);
        // AddImage and InsertImage are not held to the paste limit, so the document grows to seven
        // pictures, over 168,000,000 bytes.
        doc.InsertImage(end, doc.AddImage(bmp));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("groot.rvf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("oud");
    // Closed before the save, so that "oud" is on disk and this test holds no open handle on the
    // file.
    old.close();
    TRichSaveAction save;
    QString failure;
    EXPECT_FALSE(save.SaveTo(editor, file, &failure));
    EXPECT_EQ(failure, QStringLiteral("Het document is te groot om te bewaren: een bestand van meer dan 128 MB kan "
                                      "niet meer worden gelezen."));
    // Opening by the same name reads what is on disk now, so this would notice a failed save that
    // had emptied or replaced the file.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "oud");
}

// Goes through Qt's events instead of calling PasteMime, so the editor's own handling of a drag is
// tested as well: first with the own form, then with data it refuses.
TEST(RichEditorDrop, OwnFormDropKeepsQuestionCells)
{
    TRichDocument source;
    QTextCursor s(&source);
    InsertQuestionTable(s);
    TRichDocument doc;
    TRichEditor editor;
    editor.SetRichDocument(&doc);
    editor.resize(500, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Qt delivers a drop as enter, move and drop, and for a scroll area these go to the viewport;
    // the same order is kept here. The data stays with the caller and must live until the lambda
    // returns.
    auto drop = [&](QMimeData* data) {
        const QPointF at(20, 20);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &move);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &dropped);
    };
    std::unique_ptr<QMimeData> own(MimeForSelection(source, SelectAll(source)));
    drop(own.get());
    ASSERT_EQ(doc.Tables().size(), 1);
    // Cell (0, 1) is the key cell of the question table, so both its kind and its key have to
    // arrive.
    EXPECT_EQ(TRVTableCellData(doc.Tables().first(), 0, 1).rvcelloptions(), rvcRadio);
    EXPECT_TRUE(TRVTableCellData(doc.Tables().first(), 0, 1).rvchecked());

    TDialogScript script;
    // Queued before the drop, because the message appears while the drop event is still being
    // handled.
    script.answer(mrOk);
    QMimeData metafile;
    metafile.setData("image/x-emf", "EMF");
    // HTML and not plain text, so that a change of formatting or of the table would show up as
    // well.
    const QString before = doc.toHtml();
    drop(&metafile);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, "Dit soort gegevens kan niet worden ingevoegd.");
    EXPECT_EQ(doc.toHtml(), before);
}

// The editor: a deleted control and picture come back with undo and go with
// redo; only clearing undo lets them go for good. Refused data shows the message.
TEST(RichEditorUndo, DeletedControlAndPictureComeBack)
{
    // Comes before InsertControl, which is given the class by its name, "TEdit".
    RegisterLessonControlClasses();
    TRichDocument doc;
    TRichEditor editor;
    editor.SetRichDocument(&doc);
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTextCursor c(&doc);
    c.insertText("vak ");
    // QPointer becomes null when the widget is deleted, which lets the test tell a control that is
    // merely hidden from one that is gone.
    QPointer<QWidget> control = doc.InsertControl(c, "TEdit");
    ASSERT_TRUE(control);
    doc.InsertImage(c, doc.AddImage(SamplePng(Qt::red)));
    // Forgets the inserts above, so the undo further down takes back the cut and nothing else.
    editor.ClearUndo();

    QTextCursor all = SelectAll(doc);
    editor.setTextCursor(all);
    // cut() works on the editor's own selection and also fills the clipboard, from which the last
    // part of the test pastes.
    editor.cut();
    EXPECT_TRUE(doc.Controls().isEmpty());
    // Called directly, so that the control's visibility follows the document before it is checked,
    // without waiting for events.
    editor.LayoutControls();
    EXPECT_FALSE(control->isVisible());

    doc.undo();
    ASSERT_EQ(doc.Controls().size(), 1);
    EXPECT_EQ(doc.Controls().first().widget, control.data()) << "the same control is back";
    editor.LayoutControls();
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(SaveRichDocument(doc).contains("image"), true) << "the picture is saved again";
    doc.redo();
    EXPECT_TRUE(doc.Controls().isEmpty());
    EXPECT_TRUE(control) << "kept while undo may bring it back";
    // After the redo only the undo history still holds the widget and the picture. Clearing it
    // deletes the widget at once, without a run of the event loop, and takes the picture's name
    // out of the document.
    editor.ClearUndo();
    EXPECT_FALSE(control) << "dropped with the undo stack";
    EXPECT_TRUE(doc.ImageNames().isEmpty());

    // Paste through the editor: the own form from the clipboard, refused data with the message.
    editor.paste();
    // The original control and picture are gone by now, so what comes back here stems from the
    // clipboard.
    EXPECT_TRUE(doc.toPlainText().startsWith("vak ")) << "cut put the own form on the clipboard";
    EXPECT_EQ(doc.Controls().size(), 1);
    TDialogScript script;
    script.answer(mrOk);
    auto* metafile = new QMimeData;
    metafile->setData("image/x-wmf", "WMF");
    QApplication::clipboard()->setMimeData(metafile);
    const QString before = doc.toPlainText();
    editor.paste();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, "Dit soort gegevens kan niet worden ingevoegd.");
    EXPECT_EQ(doc.toPlainText(), before);
}
} // namespace
