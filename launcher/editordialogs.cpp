/*
 * Supplies the modal dialogs of the rich text editor and the operations behind them: paragraph,
 * borders, font, lists, tables, links, search, page background, symbols and paste forms. For
 * formatting, a Read function turns the format at the cursor into a plain value struct, the
 * dialog's constructor loads that into its widgets, Values() reads the widgets back, and an Apply
 * function writes the struct to the document. Most dialogs therefore never touch the text
 * themselves; the find and replace dialog does, since it works on a live editor while it stays
 * open. An invalid QColor stands for "no colour" in these structs, and document changes of several
 * steps are wrapped in an edit block.
 */
#include "launcher/editordialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

#include "formula/fontchoice.h"
#include "formula/platform.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"

// Empty by default, in which case dialogs run normally. Code that sets it takes over the running
// of each dialog passed to RunEditorDialog, until it is emptied again.
std::function<int(QDialog&)> EditorDialogRunner;

// Returns the dialog's result code. A runner gets the fully built dialog by reference, so it can
// operate the widgets and return a code of its own without exec() starting an event loop.
int RunEditorDialog(QDialog& dialog)
{
    return EditorDialogRunner ? EditorDialogRunner(dialog) : dialog.exec();
}

namespace {

// The buttons only end the dialog with Accepted or Rejected; nothing is written to a document
// here, so the caller has to check the result before it uses Values(). The box is a child of the
// dialog and is deleted with it.
QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleer"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QDoubleSpinBox* Pixels(qreal value, qreal low, qreal high, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // The range has to come before setValue, which cuts a value to the range in force. A new spin
    // box runs from 0 to 99.99, so an indent of 120 set first would end up as 99.99. With no
    // decimals a fractional value is rounded when it is set.
    box->setRange(low, high);
    box->setDecimals(0);
    box->setSuffix(QStringLiteral(" px"));
    box->setValue(value);
    return box;
}

// Runs op over every paragraph the selection touches, in one undo step.
void ForEachBlock(QTextCursor& cursor, const std::function<void(QTextCursor&)>& op)
{
    // The operation is called once, with the whole cursor. It reaches the separate paragraphs
    // through calls such as mergeBlockFormat, which act on each block in the selection, so an
    // operation that looks at the cursor's position alone would change one paragraph.
    cursor.beginEditBlock();
    op(cursor);
    cursor.endEditBlock();
}

} // namespace

// TColourButton ------------------------------------------------------------------

TColourButton::TColourButton(const QString& noneCaption, QWidget* parent)
    : QPushButton(parent), m_none(noneCaption)
{
    // The picker returns an invalid colour when it is cancelled, and then the old colour stays. A
    // click can therefore set a colour but not clear one; clearing takes a SetColour call with an
    // invalid colour.
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_colour.isValid() ? m_colour : QColor(Qt::white), this);
        if (c.isValid())
            SetColour(c);
    });
    SetColour(QColor());
}

// Both "none" and real white give a white swatch, so the caption tells them apart: white reads
// #ffffff, an invalid colour shows the caption given to the constructor.
void TColourButton::SetColour(const QColor& colour)
{
    m_colour = colour;
    QPixmap swatch(24, 12);
    swatch.fill(colour.isValid() ? colour : QColor(Qt::white));
    setIcon(QIcon(swatch));
    setText(colour.isValid() ? colour.name() : m_none);
}

// Paragraph ---------------------------------------------------------------------------

TParagraphValues ReadParagraph(const QTextCursor& cursor)
{
    // Takes the paragraph that holds the cursor position. With a selection over differing
    // paragraphs the values come from that one, and ApplyParagraph then gives them to all the
    // selected ones.
    const QTextBlockFormat f = cursor.blockFormat();
    TParagraphValues v;
    // The mask drops vertical flags, so that the result can be compared with the plain horizontal
    // values stored in the dialog's alignment box. No horizontal flag at all counts as left.
    v.alignment = f.alignment() & Qt::AlignHorizontal_Mask;
    if (v.alignment == Qt::AlignLeading || v.alignment == 0)
        v.alignment = Qt::AlignLeft;
    // Indent level and left margin are folded into one distance: a margin of 10 at level 2 reads
    // as 10 + 2 * IndentStep. ApplyParagraph writes the sum back as margin alone.
    v.leftIndent = f.leftMargin() + f.indent() * RichEdit::IndentStep;
    v.rightIndent = f.rightMargin();
    v.firstIndent = f.textIndent();
    v.spaceBefore = f.topMargin();
    v.spaceAfter = f.bottomMargin();
    // Only proportional heights are percentages. For other types lineHeight() is a distance or has
    // no meaning, so they read as 100, single spacing.
    v.lineSpacing = f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? int(f.lineHeight()) : 100;
    return v;
}

void ApplyParagraph(QTextCursor& cursor, const TParagraphValues& v)
{
    ForEachBlock(cursor, [&](QTextCursor& c) {
        // Starts from an empty format because mergeBlockFormat changes just the properties that
        // are set here. Borders, background and other block properties of the paragraphs are kept.
        QTextBlockFormat f;
        f.setAlignment(v.alignment);
        // The level must go to 0 because the left margin now holds the whole distance. If the
        // level were kept, its steps would be counted twice, and again at each later read and
        // apply.
        f.setIndent(0);
        f.setLeftMargin(std::max<qreal>(0, v.leftIndent));
        f.setRightMargin(std::max<qreal>(0, v.rightIndent));
        // Not cut off at 0 like the margins: a negative first line indent makes a hanging indent,
        // with the first line starting left of the rest.
        f.setTextIndent(v.firstIndent);
        f.setTopMargin(std::max<qreal>(0, v.spaceBefore));
        f.setBottomMargin(std::max<qreal>(0, v.spaceAfter));
        c.mergeBlockFormat(f);
        RichEdit::SetLineSpacing(c, v.lineSpacing);
    });
}

TParagraphDialog::TParagraphDialog(const TParagraphValues& v, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Paragraaf"));
    auto* form = new QFormLayout;
    // Each entry carries its Qt flag as item data, and Values() reads that data instead of the
    // caption or the index. Entries can be reordered or renamed freely, as long as the data stays
    // right.
    alignment = new QComboBox(this);
    alignment->addItem(QStringLiteral("Links"), int(Qt::AlignLeft));
    alignment->addItem(QStringLiteral("Rechts"), int(Qt::AlignRight));
    alignment->addItem(QStringLiteral("Centreren"), int(Qt::AlignHCenter));
    alignment->addItem(QStringLiteral("Uitvullen"), int(Qt::AlignJustify));
    alignment->setCurrentIndex(std::max(0, alignment->findData(int(v.alignment))));
    left = Pixels(v.leftIndent, 0, 2000, this);
    right = Pixels(v.rightIndent, 0, 2000, this);
    first = Pixels(v.firstIndent, -2000, 2000, this);
    before = Pixels(v.spaceBefore, 0, 500, this);
    after = Pixels(v.spaceAfter, 0, 500, this);
    spacing = new QComboBox(this);
    spacing->addItem(QStringLiteral("Enkel"), 100);
    spacing->addItem(QStringLiteral("1.5 regel"), 150);
    spacing->addItem(QStringLiteral("Dubbel"), 200);
    // findData gives -1 for a value that is not in the list, and max turns that into the first
    // entry. A spacing of 120 thus shows as "Enkel", and Values() then returns 100. The alignment
    // box falls back to "Links" in the same way.
    spacing->setCurrentIndex(std::max(0, spacing->findData(v.lineSpacing)));
    form->addRow(QStringLiteral("Uitlijning:"), alignment);
    form->addRow(QStringLiteral("Inspringen links:"), left);
    form->addRow(QStringLiteral("Inspringen rechts:"), right);
    form->addRow(QStringLiteral("Eerste regel:"), first);
    form->addRow(QStringLiteral("Ruimte voor:"), before);
    form->addRow(QStringLiteral("Ruimte na:"), after);
    form->addRow(QStringLiteral("Regelafstand:"), spacing);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

TParagraphValues TParagraphDialog::Values() const
{
    TParagraphValues v;
    v.alignment = Qt::Alignment(alignment->currentData().toInt());
    v.leftIndent = left->value();
    v.rightIndent = right->value();
    v.firstIndent = first->value();
    v.spaceBefore = before->value();
    v.spaceAfter = after->value();
    v.lineSpacing = spacing->currentData().toInt();
    return v;
}

// Borders ---------------------------------------------------------------------------------

TBorderValues ReadBorders(const QTextCursor& cursor)
{
    const QTextBlockFormat f = cursor.blockFormat();
    TBorderValues v;
    // A paragraph without this property yields an invalid variant, which converts to 0: no border.
    v.width = f.property(RichProp::BlockBorderWidth).toDouble();
    if (f.hasProperty(RichProp::BlockBorderBrush))
        v.colour = f.brushProperty(RichProp::BlockBorderBrush).color();
    // The test is needed because intProperty returns 0 for a missing property, which would read as
    // "no sides". A paragraph that never had sides stored counts as having all four.
    v.sides = f.hasProperty(RichProp::BlockBorderSides) ? f.intProperty(RichProp::BlockBorderSides) : RichProp::BorderAll;
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        v.background = f.background().color();
    return v;
}

void ApplyBorders(QTextCursor& cursor, const TBorderValues& v)
{
    ForEachBlock(cursor, [&](QTextCursor& c) {
        // With no side ticked the width is passed as 0, whatever the width box says: width 2 with
        // sides 0 is applied as width 0.
        RichEdit::SetParagraphBorder(c, v.sides ? v.width : 0, v.colour, v.sides);
        RichEdit::SetParagraphColour(c, v.background);
    });
}

TParaBorderDialog::TParaBorderDialog(const TBorderValues& v, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Randen en achtergrond"));
    auto* form = new QFormLayout;
    width = Pixels(v.width, 0, 20, this);
    colour = new TColourButton(QString(), this);
    colour->SetColour(v.colour);
    auto* sides = new QHBoxLayout;
    left = new QCheckBox(QStringLiteral("Links"), this);
    top = new QCheckBox(QStringLiteral("Boven"), this);
    right = new QCheckBox(QStringLiteral("Rechts"), this);
    bottom = new QCheckBox(QStringLiteral("Onder"), this);
    // The sides are a bit mask, so each box tests its own bit. Values() puts the mask together
    // again with the same four constants; a new side needs a line in both places.
    left->setChecked(v.sides & RichProp::BorderLeft);
    top->setChecked(v.sides & RichProp::BorderTop);
    right->setChecked(v.sides & RichProp::BorderRight);
    bottom->setChecked(v.sides & RichProp::BorderBottom);
    for (QCheckBox* b : {left, top, right, bottom})
        sides->addWidget(b);
    background = new TColourButton(QStringLiteral("Geen"), this);
    background->SetColour(v.background);
    form->addRow(QStringLiteral("Breedte rand:"), width);
    form->addRow(QStringLiteral("Kleur rand:"), colour);
    form->addRow(QStringLiteral("Randen:"), sides);
    form->addRow(QStringLiteral("Achtergrond:"), background);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

TBorderValues TParaBorderDialog::Values() const
{
    TBorderValues v;
    v.width = width->value();
    // The border colour always comes out valid: a button without a colour gives black. The
    // background is left as it is, since an invalid colour there means "Geen".
    v.colour = colour->Colour().isValid() ? colour->Colour() : QColor(Qt::black);
    v.sides = (left->isChecked() ? RichProp::BorderLeft : 0) | (top->isChecked() ? RichProp::BorderTop : 0)
        | (right->isChecked() ? RichProp::BorderRight : 0) | (bottom->isChecked() ? RichProp::BorderBottom : 0);
    v.background = background->Colour();
    return v;
}

// Font ---------------------------------------------------------------------------------------

TFontExValues ReadFont(const QTextCursor& cursor)
{
    // For a cursor inside text this is the format of the character before its position. A
    // selection with mixed formatting is thus described by one character, and ApplyFont afterwards
    // gives its styles to the whole selection.
    const QTextCharFormat f = cursor.charFormat();
    TFontExValues v;
    const QStringList families = f.fontFamilies().toStringList();
    // Text without a family of its own shows the family of the font the format resolves to. Of a
    // list of families the first is used, and ApplyFont writes back a list with one name.
    v.family = families.isEmpty() ? f.font().family() : families.first();
    // fontPointSize() is 0 when the text has no size of its own. The fallback pointSizeF() is -1
    // for a font measured in pixels, which is why users of this value test for size > 0.
    v.size = f.fontPointSize() > 0 ? f.fontPointSize() : f.font().pointSizeF();
    // The weight is reduced to a yes or no: 700 and up is bold, 600 is not. ApplyFont writes back
    // either Bold or Normal, so a weight of 900 becomes 700 once applied.
    v.bold = f.fontWeight() >= QFont::Bold;
    v.italic = f.fontItalic();
    v.underline = f.fontUnderline();
    v.strikeOut = f.fontStrikeOut();
    v.overline = f.fontOverline();
    v.allCaps = f.fontCapitalization() == QFont::AllUppercase;
    v.position = f.verticalAlignment();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        v.colour = f.foreground().color();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        v.backColour = f.background().color();
    return v;
}

void ApplyFont(QTextCursor& cursor, const TFontExValues& v)
{
    QTextCharFormat f;
    // An empty family or a size of 0 is left out of the format, so the merge keeps what each piece
    // of text already has. The styles below are always set, and overwrite mixed styles in the
    // selection.
    if (!v.family.isEmpty())
        f.setFontFamilies({v.family});
    if (v.size > 0)
        f.setFontPointSize(std::clamp<qreal>(v.size, 1, 1638));
    f.setFontWeight(v.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(v.italic);
    f.setFontUnderline(v.underline);
    f.setFontStrikeOut(v.strikeOut);
    f.setFontOverline(v.overline);
    f.setFontCapitalization(v.allCaps ? QFont::AllUppercase : QFont::MixedCase);
    f.setVerticalAlignment(v.position);
    f.setForeground(v.colour.isValid() ? v.colour : QColor(Qt::black));
    // The merge and the background colour are two separate changes to the document; the edit block
    // lets one undo take back both. An invalid background colour is handed on as it is.
    cursor.beginEditBlock();
    cursor.mergeCharFormat(f);
    RichEdit::SetTextBackColour(cursor, v.backColour);
    cursor.endEditBlock();
}

TFontExDialog::TFontExDialog(const TFontExValues& v, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lettertype"));
    auto* form = new QFormLayout;
    family = new QFontComboBox(this);
    family->setCurrentFont(FontShownInDialog(QFont(v.family)));
    // The box may show another family than the one in the text, because FontShownInDialog picks
    // the font to show and the box can only select fonts it lists. Both names are remembered so
    // that Values() can tell an untouched box from a real choice.
    storedFamily_ = v.family;
    shownFamily_ = family->currentFont().family();
    size = new QComboBox(this);
    // Editable, so that sizes outside the standard list, such as 10.5, can be shown and typed.
    size->setEditable(true);
    for (int s : QFontDatabase::standardSizes())
        size->addItem(QString::number(s));
    size->setEditText(QString::number(v.size));
    auto* styles = new QGridLayout;
    bold = new QCheckBox(QStringLiteral("Vet"), this);
    italic = new QCheckBox(QStringLiteral("Schuin"), this);
    underline = new QCheckBox(QStringLiteral("Onderstreept"), this);
    strikeOut = new QCheckBox(QStringLiteral("Doorhalen"), this);
    overline = new QCheckBox(QStringLiteral("Bovenstreep"), this);
    allCaps = new QCheckBox(QStringLiteral("Alleen hoofdletters"), this);
    bold->setChecked(v.bold);
    italic->setChecked(v.italic);
    underline->setChecked(v.underline);
    strikeOut->setChecked(v.strikeOut);
    overline->setChecked(v.overline);
    allCaps->setChecked(v.allCaps);
    int i = 0;
    for (QCheckBox* b : {bold, italic, underline, strikeOut, overline, allCaps}) {
        // Two boxes to a row: index 3, strikeOut, lands in row 3 / 2 = 1, column 3 % 2 = 1.
        styles->addWidget(b, i / 2, i % 2);
        ++i;
    }
    position = new QComboBox(this);
    position->addItem(QStringLiteral("Normaal"), int(QTextCharFormat::AlignNormal));
    position->addItem(QStringLiteral("Superscript"), int(QTextCharFormat::AlignSuperScript));
    position->addItem(QStringLiteral("Subscript"), int(QTextCharFormat::AlignSubScript));
    position->setCurrentIndex(std::max(0, position->findData(int(v.position))));
    colour = new TColourButton(QString(), this);
    colour->SetColour(v.colour);
    backColour = new TColourButton(QStringLiteral("Geen"), this);
    backColour->SetColour(v.backColour);
    sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    sample->setMinimumHeight(48);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFrameShape(QFrame::StyledPanel);
    form->addRow(QStringLiteral("Lettertype:"), family);
    form->addRow(QStringLiteral("Grootte:"), size);
    form->addRow(QStringLiteral("Stijl:"), styles);
    form->addRow(QStringLiteral("Positie:"), position);
    form->addRow(QStringLiteral("Kleur:"), colour);
    form->addRow(QStringLiteral("Achtergrond:"), backColour);
    form->addRow(QStringLiteral("Voorbeeld:"), sample);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    // Connected at the end because UpdateSample calls Values(), which reads all the input widgets;
    // a signal during the set-up would reach pointers that are not filled in yet. The direct call
    // below then draws the first sample. Position and colours are not connected, as the sample
    // does not show them.
    for (QCheckBox* b : {bold, italic, underline, strikeOut, overline, allCaps})
        connect(b, &QCheckBox::toggled, this, &TFontExDialog::UpdateSample);
    connect(family, &QFontComboBox::currentFontChanged, this, &TFontExDialog::UpdateSample);
    connect(size, &QComboBox::currentTextChanged, this, &TFontExDialog::UpdateSample);
    UpdateSample();
}

TFontExValues TFontExDialog::Values() const
{
    TFontExValues v;
    v.family = family->currentFont().family();
    // If the text has family A and the box shows B in its place, leaving the box alone returns A,
    // so pressing OK for another change does not replace the font. Picking C returns C. Picking B
    // by hand also returns A, since the two cases look the same here.
    if (v.family == shownFamily_)
        v.family = storedFamily_;
    bool ok = false;
    const qreal s = size->currentText().toDouble(&ok);
    v.size = ok && s > 0 ? s : 0; // 0: the size stays
    v.bold = bold->isChecked();
    v.italic = italic->isChecked();
    v.underline = underline->isChecked();
    v.strikeOut = strikeOut->isChecked();
    v.overline = overline->isChecked();
    v.allCaps = allCaps->isChecked();
    v.position = QTextCharFormat::VerticalAlignment(position->currentData().toInt());
    v.colour = colour->Colour();
    v.backColour = backColour->Colour();
    return v;
}

void TFontExDialog::UpdateSample()
{
    const TFontExValues v = Values();
    QFont f(v.family);
    // The cap keeps large text within the sample label: 72 is drawn at 28, while Values() still
    // returns 72. Without a usable size the sample uses 10, as setPointSizeF needs a value above
    // 0.
    f.setPointSizeF(v.size > 0 ? std::min<qreal>(v.size, 28) : 10);
    f.setBold(v.bold);
    f.setItalic(v.italic);
    f.setUnderline(v.underline);
    f.setStrikeOut(v.strikeOut);
    f.setOverline(v.overline);
    f.setCapitalization(v.allCaps ? QFont::AllUppercase : QFont::MixedCase);
    sample->setFont(f);
}

// Lists ------------------------------------------------------------------------------------------

const TListChoice ListChoices[9] = {
    {"Geen", QTextListFormat::ListStyleUndefined},
    {"Bolletjes", QTextListFormat::ListDisc},
    {"Rondjes", QTextListFormat::ListCircle},
    {"Vierkantjes", QTextListFormat::ListSquare},
    {"1. 2. 3.", QTextListFormat::ListDecimal},
    {"a. b. c.", QTextListFormat::ListLowerAlpha},
    {"A. B. C.", QTextListFormat::ListUpperAlpha},
    {"i. ii. iii.", QTextListFormat::ListLowerRoman},
    {"I. II. III.", QTextListFormat::ListUpperRoman},
};

// Outside a list the result is ListStyleUndefined, the same value that the "Geen" entry of
// ListChoices carries. Reading, choosing and applying can therefore treat "no list" as just
// another style.
QTextListFormat::Style ReadListStyle(const QTextCursor& cursor)
{
    const QTextList* list = cursor.currentList();
    return list ? list->format().style() : QTextListFormat::ListStyleUndefined;
}

void ApplyListStyle(QTextCursor& cursor, QTextListFormat::Style style)
{
    if (style == QTextListFormat::ListStyleUndefined) {
        // Has its own branch because ReadListStyle also returns this value outside a list; the
        // comparison below would then skip the call, and inside a list it would ask ToggleList for
        // an undefined style.
        RichEdit::RemoveList(cursor);
        return;
    }
    // ToggleList would take an equal style off again.
    if (ReadListStyle(cursor) != style)
        RichEdit::ToggleList(cursor, style);
}

TListDialog::TListDialog(QTextListFormat::Style style, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Opsommingstekens en nummering"));
    styles = new QListWidget(this);
    for (const TListChoice& c : ListChoices) {
        // An item created with the list as its parent adds itself at the end, so no addItem call
        // is needed. The style goes along as item data for Style() to read.
        auto* item = new QListWidgetItem(QString::fromUtf8(c.caption), styles);
        item->setData(Qt::UserRole, int(c.style));
        if (c.style == style)
            styles->setCurrentItem(item);
    }
    // A style that is not in ListChoices matched no item, so the first row, "Geen", is selected.
    // Pressing OK then asks ApplyListStyle to take the list off.
    if (!styles->currentItem())
        styles->setCurrentRow(0);
    connect(styles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(styles);
    layout->addWidget(OkCancel(this));
}

QTextListFormat::Style TListDialog::Style() const
{
    const QListWidgetItem* item = styles->currentItem();
    return item ? QTextListFormat::Style(item->data(Qt::UserRole).toInt()) : QTextListFormat::ListStyleUndefined;
}

// Tables ---------------------------------------------------------------------------------------------

bool ApplyInsertTable(QTextCursor& cursor, const TInsertTableValues& v)
{
    // Each count is first brought into its own range, so 0 rows become 1. The product is tested
    // separately, because two counts that are each allowed can still make too many cells together.
    const int rows = std::clamp(v.rows, 1, TRichLimits::MaxTableRows);
    const int columns = std::clamp(v.columns, 1, TRichLimits::MaxTableColumns);
    // Multiplied in 64 bits so that the product cannot overflow an int. The test comes before the
    // edit block, so a refused table leaves the document and its undo history alone.
    if (qint64(rows) * columns > TRichLimits::MaxTableCells)
        return false;
    cursor.beginEditBlock();
    QTextTable* table = RichEdit::InsertTable(cursor, rows, columns);
    // The insertion can yield no table. The edit block is still closed in that case, since an
    // unmatched beginEditBlock would leave the document in an open edit, and the caller gets
    // false.
    if (table) {
        QTextTableFormat f = table->format();
        f.setBorder(std::max<qreal>(0, v.border));
        table->setFormat(f);
    }
    cursor.endEditBlock();
    return table != nullptr;
}

TInsertTableDialog::TInsertTableDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Invoegen tabel"));
    auto* form = new QFormLayout;
    columns = new QSpinBox(this);
    columns->setRange(1, TRichLimits::MaxTableColumns);
    columns->setValue(2);
    rows = new QSpinBox(this);
    // The dialog limits rows and columns one by one; the total number of cells is checked in
    // ApplyInsertTable, which may still return false for values accepted here.
    rows->setRange(1, 500);
    rows->setValue(2);
    border = Pixels(1, 0, 20, this);
    form->addRow(QStringLiteral("Aantal kolommen:"), columns);
    form->addRow(QStringLiteral("Aantal rijen:"), rows);
    form->addRow(QStringLiteral("Rand:"), border);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

TInsertTableValues TInsertTableDialog::Values() const
{
    return {rows->value(), columns->value(), border->value()};
}

bool ApplySplitCells(QTextCursor& cursor, const TSplitValues& v)
{
    // Has to come first: the code below uses currentTable() without a null test and relies on this
    // check having found a cell that can be split. Asking for neither direction is refused as
    // well.
    if (!RichEdit::CanSplitCell(cursor) || (!v.columns && !v.rows))
        return false;
    if (v.columns && v.rows)
        return RichEdit::SplitCell(cursor);
    QTextTable* table = cursor.currentTable();
    const QTextTableCell cell = table->cellAt(cursor.position());
    // Position and spans are noted before the split, because SplitCell changes the very cell they
    // describe and the loops below need the old size.
    const int row = cell.row(), column = cell.column(), rows = cell.rowSpan(), columns = cell.columnSpan();
    // A span of 1 leaves nothing to split in that direction. Returning before the edit block keeps
    // the document unchanged.
    if ((v.columns && columns == 1) || (v.rows && rows == 1))
        return false;
    cursor.beginEditBlock();
    RichEdit::SplitCell(cursor);
    // Put back together what stays joined: each column (or each row) of the old cell.
    if (v.columns) {
        // A cell at row 1, column 2 spanning 2 rows and 3 columns is merged again at columns 2, 3
        // and 4, each time over 2 rows: three cells side by side, as high as before.
        for (int c = column; c < column + columns; ++c)
            table->mergeCells(row, c, rows, 1);
    } else {
        // The same cell split in rows is merged at rows 1 and 2, each time from column 2 over 3
        // columns: two cells above each other, with the old width.
        for (int r = row; r < row + rows; ++r)
            table->mergeCells(r, column, 1, columns);
    }
    cursor.endEditBlock();
    return true;
}

TSplitCellsDialog::TSplitCellsDialog(int columnSpan, int rowSpan, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cellen splitsen"));
    columns = new QCheckBox(QStringLiteral("In %1 kolommen").arg(columnSpan), this);
    rows = new QCheckBox(QStringLiteral("In %1 rijen").arg(rowSpan), this);
    // A direction with span 1 is unticked and greyed out, in line with ApplySplitCells, which
    // refuses it. For a cell of 3 columns and 1 row only the columns box can be used. If both
    // spans exceed 1, both boxes start ticked, which splits the cell completely.
    columns->setChecked(columnSpan > 1);
    columns->setEnabled(columnSpan > 1);
    rows->setChecked(rowSpan > 1);
    rows->setEnabled(rowSpan > 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Splits de samengevoegde cel:"), this));
    layout->addWidget(columns);
    layout->addWidget(rows);
    layout->addWidget(OkCancel(this));
}

TSplitValues TSplitCellsDialog::Values() const
{
    return {columns->isChecked(), rows->isChecked()};
}

// Hyperlink -------------------------------------------------------------------------------------------

THyperlinkValues ReadHyperlink(const QTextCursor& cursor)
{
    THyperlinkValues v;
    v.target = RichEdit::LinkAt(cursor);
    v.text = cursor.selectedText();
    // Pictures and other embedded objects appear in the selected text as this placeholder
    // character, which would be meaningless in the dialog's text field.
    v.text.remove(QChar::ObjectReplacementCharacter);
    return v;
}

void ApplyHyperlink(QTextCursor& cursor, const THyperlinkValues& v)
{
    // An address of spaces alone counts as empty after trimming. With a selection the existing
    // text is linked and v.text is not used. Without one, new text is inserted: v.text, or the
    // address itself if that is empty; an empty address then inserts nothing.
    const QString target = v.target.trimmed();
    if (cursor.hasSelection())
        RichEdit::InsertLink(cursor, target);
    else if (!target.isEmpty())
        RichEdit::InsertLink(cursor, target, v.text.isEmpty() ? target : v.text);
}

THyperlinkDialog::THyperlinkDialog(const THyperlinkValues& v, bool textEditable, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hypertekst Link"));
    auto* form = new QFormLayout;
    text = new QLineEdit(v.text, this);
    text->setEnabled(textEditable);
    target = new QLineEdit(v.target, this);
    target->setPlaceholderText(QStringLiteral("https://"));
    form->addRow(QStringLiteral("Tekst:"), text);
    form->addRow(QStringLiteral("Adres:"), target);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    resize(420, sizeHint().height());
}

THyperlinkValues THyperlinkDialog::Values() const
{
    return {text->text(), target->text()};
}

// Find and replace -----------------------------------------------------------------------------------------

namespace {
// No flags means a forward search that ignores case and also matches parts of words.
QTextDocument::FindFlags FlagsOf(const TFindValues& v)
{
    QTextDocument::FindFlags flags;
    if (v.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (v.wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (v.backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}
} // namespace

bool FindInEditor(TRichEditor& editor, const TFindValues& v)
{
    if (v.text.isEmpty())
        return false;
    // textCursor() returns a copy, so the search moves nothing on screen. The copy is put into the
    // editor only after a hit; a miss beeps and leaves caret and selection where they were. An
    // empty search text returns false without a beep.
    QTextCursor c = editor.textCursor();
    if (RichEdit::FindText(c, v.text, FlagsOf(v))) {
        editor.setTextCursor(c);
        return true;
    }
    Platform().Beep();
    return false;
}

// Serves both searching and replacing, chosen by the replace argument. It keeps a reference to the
// editor, so the editor has to outlive the dialog. The search buttons work while the dialog stays
// open, each click reading the fields afresh through Values().
TFindReplaceDialog::TFindReplaceDialog(TRichEditor& editor, const TFindValues& v, bool replace, QWidget* parent)
    : QDialog(parent), m_editor(editor)
{
    setWindowTitle(replace ? QStringLiteral("Vervangen") : QStringLiteral("Zoeken"));
    auto* form = new QFormLayout;
    text = new QLineEdit(v.text, this);
    replacement = new QLineEdit(v.replacement, this);
    form->addRow(QStringLiteral("Zoek naar:"), text);
    // When only searching, the replacement field still exists, because Values() reads it, but it
    // is in no layout. As a child of the dialog it would then show up at the top left corner, so
    // it is hidden; the two replace buttons are treated likewise.
    if (replace)
        form->addRow(QStringLiteral("Vervang door:"), replacement);
    else
        replacement->hide();
    matchCase = new QCheckBox(QStringLiteral("Hoofdlettergevoelig"), this);
    wholeWords = new QCheckBox(QStringLiteral("Alleen hele woorden"), this);
    backward = new QCheckBox(QStringLiteral("Terug zoeken"), this);
    matchCase->setChecked(v.matchCase);
    wholeWords->setChecked(v.wholeWords);
    backward->setChecked(v.backward);
    form->addRow(matchCase);
    form->addRow(wholeWords);
    form->addRow(backward);
    auto* buttons = new QHBoxLayout;
    findButton = new QPushButton(QStringLiteral("Zoek volgende"), this);
    findButton->setDefault(true);
    replaceButton = new QPushButton(QStringLiteral("Vervang"), this);
    replaceAllButton = new QPushButton(QStringLiteral("Alles vervangen"), this);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    buttons->addWidget(findButton);
    if (replace) {
        buttons->addWidget(replaceButton);
        buttons->addWidget(replaceAllButton);
    } else {
        replaceButton->hide();
        replaceAllButton->hide();
    }
    buttons->addWidget(close);
    connect(findButton, &QPushButton::clicked, this, &TFindReplaceDialog::FindNext);
    connect(replaceButton, &QPushButton::clicked, this, &TFindReplaceDialog::ReplaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &TFindReplaceDialog::ReplaceAllMatches);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

TFindValues TFindReplaceDialog::Values() const
{
    TFindValues v;
    v.text = text->text();
    v.replacement = replacement->text();
    v.matchCase = matchCase->isChecked();
    v.wholeWords = wholeWords->isChecked();
    v.backward = backward->isChecked();
    return v;
}

bool TFindReplaceDialog::FindNext()
{
    return FindInEditor(m_editor, Values());
}

bool TFindReplaceDialog::ReplaceOne()
{
    const TFindValues v = Values();
    // The read-only check is needed here because a QTextCursor edits the document directly; the
    // editor's read-only state stops just the user's own input.
    if (v.text.isEmpty() || m_editor.isReadOnly())
        return false;
    QTextCursor c = m_editor.textCursor();
    const bool found = RichEdit::ReplaceNext(c, v.text, v.replacement, FlagsOf(v));
    // The cursor is put back whether or not a match was found, unlike in FindInEditor, so the
    // editor takes over wherever ReplaceNext left it.
    m_editor.setTextCursor(c);
    if (!found)
        Platform().Beep();
    return found;
}

int TFindReplaceDialog::ReplaceAllMatches()
{
    const TFindValues v = Values();
    if (v.text.isEmpty() || m_editor.isReadOnly())
        return 0;
    QTextDocument::FindFlags flags = FlagsOf(v);
    // The replacement covers the whole document instead of starting at the caret, so the backward
    // option is taken out; case and whole word options remain. The number of replacements is
    // returned, and a beep marks 0.
    flags &= ~QTextDocument::FindFlags(QTextDocument::FindBackward);
    const int n = RichEdit::ReplaceAll(*m_editor.document(), v.text, v.replacement, flags);
    if (n == 0)
        Platform().Beep();
    return n;
}

// Background -----------------------------------------------------------------------------------------------------

std::function<QString()> TBackgroundDialog::ChoosePicture = [] {
    // An empty name means that the user cancelled. The picture button calls this through a
    // replaceable function object and treats an emptied one as a cancel too.
    return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Illustratie"), QString(),
        QStringLiteral("Illustraties (*.bmp *.png *.jpg *.jpeg *.gif)"));
};

TBackgroundValues ReadBackground(const TRichDocument& doc)
{
    TBackgroundValues v;
    v.colour = doc.PageColor();
    const QString name = doc.BackgroundPicture();
    // Without a picture name the bytes and the mode keep the defaults of TBackgroundValues; the
    // page colour is read in either case.
    if (!name.isEmpty()) {
        v.picture = doc.ImageBytes(name);
        v.mode = doc.BackgroundMode();
    }
    return v;
}

bool ApplyBackground(TRichDocument& doc, const TBackgroundValues& v)
{
    QString name;
    // The name stays empty if there are no bytes or the mode is "none", and an empty name further
    // down removes the background picture.
    if (!v.picture.isEmpty() && v.mode != RichProp::BackgroundNone) {
        const QString old = doc.BackgroundPicture();
        // If the bytes equal those of the present background, its name is used again, so changing
        // just the colour or the mode does not store the picture a second time.
        name = !old.isEmpty() && doc.ImageBytes(old) == v.picture ? old : doc.AddImage(v.picture, QStringLiteral("achtergrond"));
        // No name means that the image was not accepted. Returning here, before the setters,
        // leaves colour and background as they were.
        if (name.isEmpty())
            return false;
    }
    doc.SetPageColor(v.colour);
    doc.SetBackgroundPicture(name, name.isEmpty() ? RichProp::BackgroundNone : v.mode);
    // Must follow SetBackgroundPicture: before that call the document still names the old picture
    // as its background and does not yet name the new one.
    doc.DropUnusedImages();
    doc.setModified(true);
    return true;
}

TBackgroundDialog::TBackgroundDialog(const TBackgroundValues& v, QWidget* parent)
    : QDialog(parent), m_picture(v.picture)
{
    setWindowTitle(QStringLiteral("Achtergrond"));
    auto* form = new QFormLayout;
    colour = new TColourButton(QStringLiteral("Standaard"), this);
    colour->SetColour(v.colour);
    mode = new QComboBox(this);
    mode->addItem(QStringLiteral("Geen illustratie"), int(RichProp::BackgroundNone));
    mode->addItem(QStringLiteral("Tegels"), int(RichProp::BackgroundTiled));
    mode->addItem(QStringLiteral("Uitgerekt"), int(RichProp::BackgroundStretched));
    mode->addItem(QStringLiteral("Gecentreerd"), int(RichProp::BackgroundCentred));
    mode->setCurrentIndex(std::max(0, mode->findData(v.mode)));
    pictureButton = new QPushButton(QStringLiteral("Illustratie..."), this);
    noPictureButton = new QPushButton(QStringLiteral("Geen illustratie"), this);
    preview = new QLabel(this);
    preview->setFixedSize(120, 90);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setAlignment(Qt::AlignCenter);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(pictureButton);
    pictureRow->addWidget(noPictureButton);
    form->addRow(QStringLiteral("Kleur:"), colour);
    form->addRow(QStringLiteral("Illustratie:"), pictureRow);
    form->addRow(QStringLiteral("Weergave:"), mode);
    form->addRow(QString(), preview);
    connect(pictureButton, &QPushButton::clicked, this, [this] {
        const QString name = ChoosePicture ? ChoosePicture() : QString();
        if (name.isEmpty())
            return;
        QFile file(name);
        // The size is tested before reading, so an oversized file is never loaded into memory. A
        // file that is too big or cannot be opened leaves the present picture in place.
        if (file.size() > TRichLimits::MaxImageBytes || !file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        if (DecodeRichImage(bytes).isNull()) {
            Platform().Beep();
            return;
        }
        // Keeps the file's own bytes, not the decoded image; decoding above serves only to check
        // that it is a picture. ApplyBackground can thus compare and store the bytes unchanged.
        m_picture = bytes;
        // Values() leaves the picture out when the mode is "none", so a new picture would get lost
        // on OK. Index 0 therefore moves to 1, tiled; a mode that the user already chose is kept.
        if (mode->currentIndex() == 0)
            mode->setCurrentIndex(1);
        ShowPicture();
    });
    connect(noPictureButton, &QPushButton::clicked, this, [this] {
        m_picture.clear();
        mode->setCurrentIndex(0);
        ShowPicture();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    ShowPicture();
}

void TBackgroundDialog::ShowPicture()
{
    // The picture is fitted inside the 120 by 90 label with its proportions kept: 400 by 200
    // becomes 120 by 60, and a small one of 30 by 30 grows to 90 by 90. Setting a text or a pixmap
    // on a QLabel replaces the other, so nothing needs clearing first.
    const QImage image = DecodeRichImage(m_picture);
    if (image.isNull())
        preview->setText(QStringLiteral("(geen)"));
    else
        preview->setPixmap(QPixmap::fromImage(image.scaled(preview->size(), Qt::KeepAspectRatio)));
}

TBackgroundValues TBackgroundDialog::Values() const
{
    TBackgroundValues v;
    v.colour = colour->Colour();
    v.mode = mode->currentData().toInt();
    // Mode "none" wins over a picture that was loaded. The bytes stay in m_picture, so choosing
    // another mode before OK brings the picture back.
    if (v.mode != RichProp::BackgroundNone)
        v.picture = m_picture;
    return v;
}

// Symbol -----------------------------------------------------------------------------------------------------------

TSymbolDialog::TSymbolDialog(const QString& familyName, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Symbool"));
    family = new QFontComboBox(this);
    if (!familyName.isEmpty())
        family->setCurrentFont(QFont(familyName));
    block = new QComboBox(this);
    // Each start has to be a multiple of 0x100: the grid shows 256 characters from there, and
    // SelectCode finds the block by clearing the low byte of a code.
    const struct {
        const char* caption;
        int start;
    } blocks[] = {{"Latijn", 0x0000}, {"Latijn uitgebreid", 0x0100}, {"Grieks", 0x0300}, {"Cyrillisch", 0x0400},
        {"Leestekens", 0x2000}, {"Pijlen en wiskunde", 0x2100}, {"Wiskundige tekens", 0x2200},
        {"Technische tekens", 0x2300}, {"Vormen", 0x2500}};
    for (const auto& b : blocks)
        block->addItem(QString::fromUtf8(b.caption), b.start);
    grid = new QTableWidget(16, 16, this);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(26);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // 26 * 16 + 4 = 420 pixels wide, room for all sixteen columns, but 26 * 8 = 208 high, half the
    // rows; the others are reached by scrolling or by enlarging the dialog.
    grid->setMinimumSize(26 * 16 + 4, 26 * 8);
    code = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(family, 1);
    top->addWidget(block);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addWidget(code);
    layout->addWidget(OkCancel(this));
    // Connected after the family box, the block box and the grid exist, because Fill() reads all
    // three. The first filling is done by the direct call below.
    connect(family, &QFontComboBox::currentFontChanged, this, &TSymbolDialog::Fill);
    connect(block, &QComboBox::currentIndexChanged, this, &TSymbolDialog::Fill);
    connect(grid, &QTableWidget::currentCellChanged, this, [this] {
        const char32_t c = CodePoint();
        // The hexadecimal code is padded to four digits, so 0x3A9 reads U+03A9; toUpper acts on
        // the finished text and turns the hex letters into capitals. Code 0, from an unusable cell
        // or no cell, empties the label.
        code->setText(c ? QStringLiteral("Code: %1 (U+%2)").arg(c).arg(uint(c), 4, 16, QChar('0')).toUpper() : QString());
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    Fill();
    resize(480, 420);
}

void TSymbolDialog::Fill()
{
    const int start = block->currentData().toInt();
    grid->setFont(QFont(family->currentFont().family(), 12));
    for (int i = 0; i < 256; ++i) {
        const char32_t c = char32_t(start + i);
        // Leaves out the control characters, 0x00 to 0x1F and 0x7F to 0x9F, which occur only in
        // the first block. Their cells stay empty, cannot be selected and hold 0, which
        // CodePoint() returns as "no character".
        const bool usable = c >= 0x20 && !(c >= 0x7F && c < 0xA0);
        auto* item = new QTableWidgetItem(usable ? QString::fromUcs4(&c, 1) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, usable ? uint(c) : 0u);
        if (!usable)
            item->setFlags(Qt::NoItemFlags);
        // The table takes ownership of the item and deletes the one that was there, so refilling
        // after each change of font or block does not pile up items. Code 0x41 in the first block
        // is i = 65: row 4, column 1.
        grid->setItem(i / 16, i % 16, item);
    }
}

void TSymbolDialog::SelectCode(char32_t c)
{
    // For 0x03A9 the start is 0x0300, the Greek block, and the low byte 0xA9 = 169 gives row 10,
    // column 9. A code outside the listed blocks changes nothing.
    const int start = int(c) & ~0xFF;
    const int index = block->findData(start);
    if (index < 0)
        return;
    // The block goes first, since changing it refills the grid through Fill(); the cell is then
    // chosen among the new characters.
    block->setCurrentIndex(index);
    grid->setCurrentCell(int(c & 0xFF) / 16, int(c & 0xFF) % 16);
}

char32_t TSymbolDialog::CodePoint() const
{
    const QTableWidgetItem* item = grid->currentItem();
    return item ? char32_t(item->data(Qt::UserRole).toUInt()) : 0;
}

QString TSymbolDialog::Family() const
{
    return family->currentFont().family();
}

// Paste special ---------------------------------------------------------------------------------------------------------

QList<TPasteForm> PasteFormsOf(const QMimeData& data)
{
    // The order in which forms are added is the order in the paste dialog, where the first one is
    // preselected: the richest form offered comes before plain text.
    QList<TPasteForm> forms;
    if (data.hasFormat(QLatin1String(RichMimeType)))
        forms << TPasteForm::Own;
    // RTF travels under several type names. The loop stops at the first hit so that it is listed
    // once. MimeInForm goes through the same names in the same order; a name added here has to be
    // added there too.
    for (const char* t : {"text/rtf", "application/rtf", "text/richtext"})
        if (data.hasFormat(QLatin1String(t))) {
            forms << TPasteForm::Rtf;
            break;
        }
    if (data.hasImage())
        forms << TPasteForm::Picture;
    if (data.hasUrls())
        forms << TPasteForm::Link;
    if (data.hasText())
        forms << TPasteForm::Text;
    return forms;
}

QString PasteFormCaption(TPasteForm form)
{
    switch (form) {
    case TPasteForm::Own: return QStringLiteral("Opgemaakte tekst met vragen (RVF)");
    case TPasteForm::Rtf: return QStringLiteral("Opgemaakte tekst (RTF)");
    case TPasteForm::Text: return QStringLiteral("Tekst zonder opmaak");
    case TPasteForm::Picture: return QStringLiteral("Illustratie");
    case TPasteForm::Link: return QStringLiteral("Hypertekst link");
    }
    return QString();
}

QMimeData* MimeInForm(const QMimeData& data, TPasteForm form)
{
    // Created without a parent, so it belongs to the caller. It holds just the chosen form, which
    // leaves the code that pastes it no other format to pick.
    auto* out = new QMimeData;
    switch (form) {
    case TPasteForm::Own:
        out->setData(QLatin1String(RichMimeType), data.data(QLatin1String(RichMimeType)));
        break;
    case TPasteForm::Rtf:
        for (const char* t : {"text/rtf", "application/rtf", "text/richtext"})
            if (data.hasFormat(QLatin1String(t))) {
                // The data keeps the type name under which it was found. If none of the three is
                // present, the result stays empty.
                out->setData(QLatin1String(t), data.data(QLatin1String(t)));
                break;
            }
        break;
    case TPasteForm::Text: out->setText(data.text()); break;
    case TPasteForm::Picture: out->setImageData(data.imageData()); break;
    case TPasteForm::Link: out->setUrls(data.urls()); break;
    }
    return out;
}

TPasteSpecialDialog::TPasteSpecialDialog(const QList<TPasteForm>& list, QWidget* parent)
    : QDialog(parent), m_forms(list)
{
    setWindowTitle(QStringLiteral("Plakken Speciaal"));
    forms = new QListWidget(this);
    // One row for each form, in the order of m_forms, so that Form() can use the row number as an
    // index into that list.
    for (TPasteForm f : list)
        forms->addItem(PasteFormCaption(f));
    forms->setCurrentRow(0);
    connect(forms, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Plakken als:"), this));
    layout->addWidget(forms);
    layout->addWidget(OkCancel(this));
}

TPasteForm TPasteSpecialDialog::Form() const
{
    const int row = forms->currentRow();
    // With an empty list there is no current row and currentRow() is -1; plain text is then the
    // answer.
    return row >= 0 && row < m_forms.size() ? m_forms[row] : TPasteForm::Text;
}
