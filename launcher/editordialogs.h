#pragma once
// The dialogs of the editing actions. Each dialog edits a plain value record;
// reading the record from the caret and applying it are plain functions, so
// that tests drive them without a window. Every dialog runs through
// RunEditorDialog, which tests replace to fill in the fields and press OK.
#include <functional>

#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTextCursor>
#include <QTextListFormat>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TRichDocument;
class TRichEditor;

// Runs a dialog modally (tests install their own); the dialog's result.
extern std::function<int(QDialog&)> EditorDialogRunner;
int RunEditorDialog(QDialog& dialog);

// A colour button: shows its colour and offers the colour dialog on a click.
class TColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColourButton(const QString& noneCaption = QString(), QWidget* parent = nullptr);
    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);

private:
    QColor m_colour;
    QString m_none;
};

// Paragraph -------------------------------------------------------------------------
struct TParagraphValues {
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal leftIndent = 0, rightIndent = 0, firstIndent = 0; // pixels
    qreal spaceBefore = 0, spaceAfter = 0;                 // pixels
    int lineSpacing = 100;                                  // percent
};
TParagraphValues ReadParagraph(const QTextCursor& cursor);
// Every paragraph the selection touches, in one undo step.
void ApplyParagraph(QTextCursor& cursor, const TParagraphValues& values);

class TParagraphDialog : public QDialog {
    Q_OBJECT
public:
    explicit TParagraphDialog(const TParagraphValues& values, QWidget* parent = nullptr);
    TParagraphValues Values() const;
    QComboBox* alignment;
    QDoubleSpinBox *left, *right, *first, *before, *after;
    QComboBox* spacing;
};

// Paragraph borders and background ------------------------------------------------------
struct TBorderValues {
    qreal width = 0; // 0: no border
    QColor colour = Qt::black;
    int sides = 15;  // RichProp::TBorderSide bits
    QColor background; // invalid: none
};
TBorderValues ReadBorders(const QTextCursor& cursor);
void ApplyBorders(QTextCursor& cursor, const TBorderValues& values);

class TParaBorderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TParaBorderDialog(const TBorderValues& values, QWidget* parent = nullptr);
    TBorderValues Values() const;
    QDoubleSpinBox* width;
    TColourButton* colour;
    QCheckBox *left, *top, *right, *bottom;
    TColourButton* background;
};

// The extended font dialog -------------------------------------------------------------
struct TFontExValues {
    QString family;
    qreal size = 10;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool overline = false, allCaps = false;
    QTextCharFormat::VerticalAlignment position = QTextCharFormat::AlignNormal; // sub- and superscript
    QColor colour = Qt::black;
    QColor backColour; // invalid: none
};
TFontExValues ReadFont(const QTextCursor& cursor);
// Applies every field over the selection (or what is typed next).
void ApplyFont(QTextCursor& cursor, const TFontExValues& values);

class TFontExDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFontExDialog(const TFontExValues& values, QWidget* parent = nullptr);
    TFontExValues Values() const;
    QFontComboBox* family;
    QComboBox* size;
    QCheckBox *bold, *italic, *underline, *strikeOut, *overline, *allCaps;
    QComboBox* position;
    TColourButton *colour, *backColour;
    QLabel* sample;

private:
    void UpdateSample();
    // The text's own family and the installed one the box shows for it: left as shown,
    // the family stays the text's own.
    QString storedFamily_, shownFamily_;
};

// Bullets and numbering ------------------------------------------------------------------
// The list styles offered, first "Geen" (no list).
struct TListChoice {
    const char* caption;
    QTextListFormat::Style style; // ListStyleUndefined: no list
};
extern const TListChoice ListChoices[9];
QTextListFormat::Style ReadListStyle(const QTextCursor& cursor);
void ApplyListStyle(QTextCursor& cursor, QTextListFormat::Style style);

class TListDialog : public QDialog {
    Q_OBJECT
public:
    explicit TListDialog(QTextListFormat::Style style, QWidget* parent = nullptr);
    QTextListFormat::Style Style() const;
    QListWidget* styles;
};

// Insert table -----------------------------------------------------------------------------
struct TInsertTableValues {
    int rows = 2, columns = 2;
    qreal border = 1; // pixels, 0: none
};
bool ApplyInsertTable(QTextCursor& cursor, const TInsertTableValues& values);

class TInsertTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit TInsertTableDialog(QWidget* parent = nullptr);
    TInsertTableValues Values() const;
    QSpinBox *rows, *columns;
    QDoubleSpinBox* border;
};

// Split cells: a merged cell falls apart in its columns, its rows or both.
struct TSplitValues {
    bool columns = true, rows = true;
};
bool ApplySplitCells(QTextCursor& cursor, const TSplitValues& values);

class TSplitCellsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSplitCellsDialog(int columnSpan, int rowSpan, QWidget* parent = nullptr);
    TSplitValues Values() const;
    QCheckBox *columns, *rows;
};

// Hyperlink ----------------------------------------------------------------------------------
struct THyperlinkValues {
    QString text, target;
};
THyperlinkValues ReadHyperlink(const QTextCursor& cursor);
void ApplyHyperlink(QTextCursor& cursor, const THyperlinkValues& values);

class THyperlinkDialog : public QDialog {
    Q_OBJECT
public:
    THyperlinkDialog(const THyperlinkValues& values, bool textEditable, QWidget* parent = nullptr);
    THyperlinkValues Values() const;
    QLineEdit *text, *target;
};

// Find and replace: the buttons work on the editor while the dialog is open.
struct TFindValues {
    QString text, replacement;
    bool matchCase = false, wholeWords = false, backward = false;
};
class TFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    TFindReplaceDialog(TRichEditor& editor, const TFindValues& values, bool replace, QWidget* parent = nullptr);
    TFindValues Values() const;
    // The button steps; false (and a beep) when nothing more is found.
    bool FindNext();
    bool ReplaceOne();
    int ReplaceAllMatches();
    QLineEdit *text, *replacement;
    QCheckBox *matchCase, *wholeWords, *backward;
    QPushButton *findButton, *replaceButton, *replaceAllButton;

private:
    TRichEditor& m_editor;
};
// Finds the next match from the editor's caret and selects it; beeps when there is none.
bool FindInEditor(TRichEditor& editor, const TFindValues& values);

// Document background ---------------------------------------------------------------------------
struct TBackgroundValues {
    QColor colour;       // invalid: the viewer's own
    QByteArray picture;  // picture bytes; empty: none
    int mode = 0;        // RichProp::TBackgroundMode
};
TBackgroundValues ReadBackground(const TRichDocument& doc);
// False (and nothing changes) when the picture bytes are no picture.
bool ApplyBackground(TRichDocument& doc, const TBackgroundValues& values);

class TBackgroundDialog : public QDialog {
    Q_OBJECT
public:
    explicit TBackgroundDialog(const TBackgroundValues& values, QWidget* parent = nullptr);
    TBackgroundValues Values() const;
    TColourButton* colour;
    QComboBox* mode;
    QPushButton *pictureButton, *noPictureButton;
    QLabel* preview;
    // Asks for a picture file (tests replace it); empty: cancelled.
    static std::function<QString()> ChoosePicture;

private:
    void ShowPicture();
    QByteArray m_picture;
};

// Symbol -------------------------------------------------------------------------------------
class TSymbolDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSymbolDialog(const QString& family, QWidget* parent = nullptr);
    char32_t CodePoint() const;
    QString Family() const;
    void SelectCode(char32_t code);
    QFontComboBox* family;
    QComboBox* block;  // the range of 256 codes shown
    QTableWidget* grid;
    QLabel* code;

private:
    void Fill();
};

// Paste special: the forms the clipboard offers that the editor takes.
enum class TPasteForm { Own, Rtf, Text, Picture, Link };
QList<TPasteForm> PasteFormsOf(const QMimeData& data);
QString PasteFormCaption(TPasteForm form);
// The clipboard's data reduced to that form.
QMimeData* MimeInForm(const QMimeData& data, TPasteForm form);

class TPasteSpecialDialog : public QDialog {
    Q_OBJECT
public:
    TPasteSpecialDialog(const QList<TPasteForm>& forms, QWidget* parent = nullptr);
    TPasteForm Form() const;
    QListWidget* forms;

private:
    QList<TPasteForm> m_forms;
};
