// Pasting arbitrary clipboard data into a document: the first byte picks the
// kind (the layer's own form, RTF or text), the second where it goes. What comes
// out must save, read back to the same bytes, and copy and paste again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextTable>

#include "formula/globals.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "richpaste_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        InitProgramGlobals();
        RegisterLessonControlClasses();
        return true;
    }();
    (void)ready;
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2));
    QMimeData mime;
    switch (data[0] % 3) {
    case 0: mime.setData(QLatin1String(RichMimeType), bytes); break;
    case 1: mime.setData(QStringLiteral("text/rtf"), bytes); break;
    default: mime.setText(QString::fromUtf8(bytes)); break;
    }

    TRichDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("voor"));
    c.insertBlock();
    QTextTable* table = c.insertTable(2, 2);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cel"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("na"));
    c.setPosition(data[1] % (doc.characterCount()));
    PasteMime(doc, c, mime);

    const QByteArray saved = SaveRichDocument(doc);
    TRichDocument back;
    if (LoadRichDocument(back, saved) != TRichLoadResult::Ok || SaveRichDocument(back) != saved)
        std::abort(); // what the layer writes it must read back unchanged
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    const std::unique_ptr<QMimeData> copy(MimeForSelection(doc, all));
    if (copy) {
        TRichDocument again;
        QTextCursor at(&again);
        if (PasteMime(again, at, *copy) != TPasteResult::Inserted)
            std::abort(); // the layer's own copy always pastes
    }
    return 0;
}
