/*
 * Provides the building blocks for a lesson file: a tree of question specs, the writers that turn
 * it into bytes, and helpers that put answer controls on a page. A page is built first and stored
 * as bytes in its spec, after which the whole tree is written in one pass between the version
 * number and the closing settings. The order and width of the fields form the file format, so a
 * change here must match the reader.
 */
#pragma once
// Lesson files for the tests, written field by field as the lesson reader reads
// them, with pages made in the rich-text layer's own form.
#include <functional>
#include <optional>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextTable>

#include "formula/smallcontrols.h"
#include "formula/stream.h"
#include "formula/textcodec.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/questioncells.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"

struct TQuestionSpec {
    QString title, name;
    QByteArray page;
    qint32 colour = 0x00C0FFFF; // light yellow
    bool checkable = true;
    qint32 extraCount = 0; // m: 0 none, otherwise m - 1 texts follow
    QStringList extras;
    std::vector<TQuestionSpec> children;
};

// The length in front counts encoded bytes, so it is taken after the conversion and not from the
// string.
inline void WriteLong(TStreamWriter& w, const QString& s)
{
    const QByteArray b = ToWin1252(s);
    w.writeInt32(qint32(b.size()));
    w.writeBytes(b);
}

// Writes the question itself and then its children by recursion, which gives a depth-first file.
// The child count comes from the vector, but extraCount is written as it stands, so the caller
// must keep it one above the number of extras: one text needs the value 2.
inline void WriteQuestion(TStreamWriter& w, const TQuestionSpec& q)
{
    w.writeByte(1);
    w.writeInt32(qint32(q.page.size()));
    w.writeBytes(q.page);
    WriteLong(w, q.title);
    w.writeInt32(q.colour);
    w.writeBool(q.checkable);
    w.writeInt32(q.extraCount);
    for (const QString& e : q.extras)
        WriteLong(w, e);
    WriteLong(w, q.name);
    // The count and the zero after it are the last 8 bytes of a childless question, and the damage
    // test relies on that.
    w.writeInt32(qint32(q.children.size()));
    w.writeInt32(0);
    for (const TQuestionSpec& c : q.children)
        WriteQuestion(w, c);
}

// The version decides only the first number and the closing byte; the layout in between is the
// same for 10 and 11.
inline QByteArray LessonBytes(const TQuestionSpec& root, qint32 version = 11)
{
    QByteArray out;
    TStreamWriter w(&out);
    w.writeInt32(version);
    WriteQuestion(w, root);
    for (int font = 0; font < 2; ++font) {
        WriteLong(w, QStringLiteral("Arial"));
        w.writeInt32(1);
        w.writeInt32(-13);
        w.writeInt32(0);
        w.writeInt32(0);
    }
    for (int i = 0; i < 13; ++i)
        w.writeInt32(i);
    w.writeByte(1);
    for (int i = 0; i < 6; ++i)
        w.writeInt32(i);
    // Version 11 ends with one byte more than version 10.
    if (version > 10)
        w.writeByte(0);
    return out;
}

// A page: its text, then whatever the fill function adds at the end.
inline QByteArray Page(const QString& text, const std::function<void(TRichDocument&, QTextCursor&)>& fill = {})
{
    // The control classes are registered before the fill function runs, because that function
    // inserts controls by class name.
    RegisterLessonControlClasses();
    TRichDocument doc;
    QTextCursor c(&doc);
    c.insertText(text);
    // An empty std::function must not be called, and the default argument is one.
    if (fill)
        fill(doc, c);
    return SaveRichDocument(doc);
}

// The field holds the accepted answers as its text, one per line, and the hint holds the compare
// mode. Mode 0 is stored as an empty hint, which AnswerMode reads back as 0.
inline QLineEdit* AddEdit(TRichDocument& doc, QTextCursor& c, const QString& accepted, int mode)
{
    // The cast is unchecked, so the class name and the pointer type must be changed together.
    auto* e = static_cast<QLineEdit*>(doc.InsertControl(c, QStringLiteral("TEdit")));
    e->setText(accepted);
    SetControlHint(e, mode ? QString::number(mode) : QString());
    e->resize(90, 22);
    return e;
}

inline TMyComboBox* AddCombo(TRichDocument& doc, QTextCursor& c, const QStringList& items, int right)
{
    auto* b = static_cast<TMyComboBox*>(doc.InsertControl(c, QStringLiteral("TMyComboBox")));
    b->addItems(items);
    // The selected item is the key, counted from zero: the sample's 1 makes \"daalt\" the right
    // choice.
    b->setCurrentIndex(right);
    b->resize(90, 22);
    return b;
}

inline QLabel* AddTargetLabel(TRichDocument& doc, QTextCursor& c, const QString& text)
{
    auto* l = static_cast<QLabel*>(doc.InsertControl(c, QStringLiteral("TLMDSimpleLabel")));
    // The label's text is the answer that belongs in this place.
    l->setText(text);
    l->resize(100, 30);
    SetControlColor(l, QColor(230, 230, 230));
    return l;
}

// Three radio cells (the key on the second) and two tick cells (the key on the first).
inline QTextTable* AddChoiceTable(QTextCursor& c)
{
    c.insertBlock();
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    QTextTable* t = c.insertTable(2, 3, tf);
    const char* texts[2][3] = {{"1/3", "1/2", "2/3"}, {"groter dan 0", "kleiner dan 0", ""}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col)
            t->cellAt(r, col).firstCursorPosition().insertText(QString::fromLatin1(texts[r][col]));
    // Only five of the six cells become choices; the last cell in the second row stays empty and
    // gets no option.
    for (int col = 0; col < 3; ++col)
        TRVTableCellData(t, 0, col).SetCellOptions(rvcRadio);
    TRVTableCellData(t, 1, 0).SetCellOptions(rvcCheck);
    TRVTableCellData(t, 1, 1).SetCellOptions(rvcCheck);
    // The key cells are marked both checked and selected.
    TRVTableCellData(t, 0, 1).SetChecked(true);
    TRVTableCellData(t, 0, 1).SetSelected(true);
    TRVTableCellData(t, 1, 0).SetChecked(true);
    TRVTableCellData(t, 1, 0).SetSelected(true);
    // The cursor belongs to the caller, so it is moved out of the last cell to the block below the
    // table; otherwise the text that follows would land inside the cell.
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    return t;
}

// The lesson of the tests: root "Les breuken" with A (edit, combo, choice table),
// its child A1 (two target labels and one extra label) and B (a number edit).
inline TQuestionSpec SampleLesson()
{
    TQuestionSpec a;
    a.title = QStringLiteral("Vraag 1");
    a.name = QStringLiteral("A");
    a.page = Page(QStringLiteral("Hoeveel is 2 gedeeld door 4? "), [](TRichDocument& d, QTextCursor& c) {
        AddEdit(d, c, QStringLiteral("een half\nde helft"), 3);
        c.insertText(QStringLiteral(" De breuk "));
        AddCombo(d, c, {QStringLiteral("stijgt"), QStringLiteral("daalt"), QStringLiteral("blijft")}, 1);
        AddChoiceTable(c);
        c.insertText(QStringLiteral("Einde."));
    });
    TQuestionSpec a1;
    a1.title = QString(); // shows its name
    a1.name = QStringLiteral("Vraag 1b");
    a1.extraCount = 2;
    a1.extras = {QStringLiteral("breuk")};
    a1.page = Page(QStringLiteral("Boven de streep staat de "), [](TRichDocument& d, QTextCursor& c) {
        AddTargetLabel(d, c, QStringLiteral("teller"));
        c.insertText(QStringLiteral(", eronder de "));
        AddTargetLabel(d, c, QStringLiteral("noemer"));
        c.insertText(QStringLiteral("."));
    });
    // The child is copied here, so its fields must be complete before this line; the same holds
    // for a and b when they go into the root.
    a.children.push_back(a1);
    TQuestionSpec b;
    b.title = QStringLiteral("Vraag 2");
    b.name = QStringLiteral("B");
    b.page = Page(QStringLiteral("Schrijf 1/2 als decimaal getal: "),
        [](TRichDocument& d, QTextCursor& c) { AddEdit(d, c, QStringLiteral("0.5\n1/2"), 4); });
    TQuestionSpec root;
    root.name = QStringLiteral("Les breuken");
    root.page = Page(QStringLiteral("Welkom"));
    root.children = {a, b};
    return root;
}
