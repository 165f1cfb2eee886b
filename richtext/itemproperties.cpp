/*
 * Shows and edits the properties of whatever stands at the caret. KindAt classifies the item and
 * the constructor fixes that kind for the dialog's life, builds the pages, takes out the tabs that
 * do not apply and fills the rest from the document. The widgets then hold the edited values; the
 * document stays as it is until accept picks the save method for the kind. Load and save methods
 * come in pairs that must agree on combo box indexes, units and the cell they read. For tables,
 * the name page travels through the table's hint text by way of DecodeTableHint and
 * EncodeTableHint.
 */
#include "richtext/itemproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

#include "richtext/questioncells.h"
#include "richtext/richactions.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"

// Splits at the first "%1%1", so a later one stays in the explanation. Example: in "1_Sum%1%1Add"
// the marker is at 5, the explanation is read from 9 as "Add", the remainder "1_Sum" gives
// required and the name "Sum".
TTableHintFields DecodeTableHint(const QString& hint)
{
    TTableHintFields fields;
    QString s = hint;
    const qsizetype p = s.indexOf(QLatin1String("%1%1"));
    if (p >= 0) {
        fields.explanation = s.mid(p + 4).left(TableHintFieldLength);
        s = s.left(p);
    }
    // Tested after the explanation is split off, so "A%1%1text" also lands here: what precedes the
    // marker is a single character. The name then takes the complete hint, marker included, and
    // the explanation read above is dropped again.
    if (s.size() < 2) {
        fields.name = hint;
        fields.explanation.clear();
    } else {
        fields.name = s.mid(2).left(TableHintFieldLength);
        // Any prefix other than "1_" reads as not required, but its two characters are still
        // removed from the name.
        fields.required = s.left(2) == QLatin1String("1_");
    }
    return fields;
}

// Joined with + because the separator itself holds "%1" markers, which QString::arg would replace.
// The fields are not shortened here; the length limit is applied on reading.
QString EncodeTableHint(const TTableHintFields& fields)
{
    return (fields.required ? QStringLiteral("1_") : QStringLiteral("2_")) + fields.name + QStringLiteral("%1%1")
        + fields.explanation;
}

// Holds a colour choice for the dialog without touching the document: the save methods read
// Colour() on OK. An invalid colour means automatic and shows the caption given at construction.
class TItemColourButton : public QPushButton {
public:
    explicit TItemColourButton(const QString& automatic, QWidget* parent = nullptr)
        : QPushButton(automatic, parent), m_automatic(automatic)
    {
        // Does nothing while no colour picker is installed. An invalid colour from the picker
        // leaves the present choice as it was.
        connect(this, &QPushButton::clicked, this, [this] {
            if (!TRichColorAction::PickColour)
                return;
            const QColor c = TRichColorAction::PickColour(m_colour, this);
            if (c.isValid())
                SetColour(c);
        });
    }
    // Keeps the stored colour, caption and background in step, so set the colour through here and
    // not through m_colour. Pure red shows as "#ff0000" on red; an invalid colour restores the
    // automatic caption and clears the style sheet.
    void SetColour(const QColor& colour)
    {
        m_colour = colour;
        setText(colour.isValid() ? colour.name() : m_automatic);
        setStyleSheet(colour.isValid() ? QStringLiteral("background: %1").arg(colour.name()) : QString());
    }
    QColor Colour() const { return m_colour; }

private:
    QString m_automatic;
    QColor m_colour;
};

namespace {
// Index 0 is percent and index 1 is pixels. The load and save methods test for index 1, so the
// order of the items must not change.
QComboBox* UnitBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({QStringLiteral("procenten"), QStringLiteral("pixels")});
    return box;
}

// The range starts at 0 and QSpinBox clamps what is set into it: a stored value of 6000 in a box
// made with 5000 shows as 5000.
QSpinBox* Spin(int max, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    return s;
}
} // namespace

// The order of the tests decides what wins when items are nested. A picture, control or line
// inside a table cell is reported as itself; Table is the answer when none of those is found at
// the caret.
TfrmRVItemProp::TItemKind TfrmRVItemProp::KindAt(TRichEditor& editor)
{
    const QTextCursor cursor = editor.textCursor();
    QTextCursor at = cursor;
    // A cursor's charFormat describes the character before it, so with a selection the test cursor
    // goes one past the start to look at the first selected character. It also drops the selection
    // of this copy, not that of the editor.
    if (at.hasSelection())
        at.setPosition(at.selectionStart() + 1);
    const QTextCharFormat f = at.charFormat();
    if (f.isImageFormat())
        return Picture;
    if (f.objectType() == RichControlObject)
        return Control;
    // A horizontal line is not a character but a property of its paragraph, hence the block format
    // and the original cursor.
    if (cursor.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return Line;
    if (cursor.currentTable())
        return Table;
    return None;
}

// BuildPages must run before the tabs are removed and the values loaded, since both use the
// widgets it creates.
TfrmRVItemProp::TfrmRVItemProp(TRichEditor& editor, QWidget* parent)
    : QDialog(parent), m_editor(&editor)
{
    setWindowTitle(QStringLiteral("Eigenschappen"));
    m_kind = KindAt(editor);
    // A plain pointer, valid as long as the document keeps the table, whereas m_editor is a
    // QPointer that turns null when the editor is destroyed. It is null when the caret is outside
    // a table.
    m_table = editor.textCursor().currentTable();
    // A picture or control takes up one character, and m_position is the position in front of it.
    // With the item at 7, a selection starting at 7 gives 7, and a caret behind it at 8 also gives
    // 7.
    if (m_kind == Picture || m_kind == Control) {
        QTextCursor at = editor.textCursor();
        m_position = at.hasSelection() ? at.selectionStart() : at.position() - 1;
    }
    BuildPages();
    auto* buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Annuleer"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addWidget(buttons);

    const bool table = m_kind == Table, picture = m_kind == Picture;
    // removeTab takes a page out of view without deleting it, so the member pointers to its
    // widgets stay usable. A control keeps only the layout page, a picture that one and the
    // illustration page.
    auto keep = [&](QWidget* page, bool shown) {
        if (!shown)
            Pages->removeTab(Pages->indexOf(page));
    };
    keep(PageImage, picture);
    keep(PageLayout, picture || m_kind == Control);
    keep(PageLine, m_kind == Line);
    keep(PageTable, table);
    keep(PageRows, table);
    keep(PageCells, table);
    keep(Name, table);
    if (table)
        LoadTableProperties();
    if (picture || m_kind == Control)
        LoadPicture();
    if (m_kind == Line) {
        const QVariant v = editor.textCursor().blockFormat().property(QTextFormat::BlockTrailingHorizontalRulerWidth);
        const QTextLength l = qvariant_cast<QTextLength>(v);
        // A line width that is not a percentage shows as 100, because the box and SaveLine work in
        // percent.
        LineWidth->setValue(l.type() == QTextLength::PercentageLength ? int(l.rawValue()) : 100);
    }
}

// Builds every page whatever the kind is, so no widget pointer stays null. Widgets made without a
// parent get one when their layout or tab takes them. Disabled controls held in local variables
// are display only: nothing loads or saves them.
void TfrmRVItemProp::BuildPages()
{
    Pages = new QTabWidget(this);

    // Illustratie.
    PageImage = new QWidget;
    {
        auto* v = new QVBoxLayout(PageImage);
        v->addWidget(new QLabel(QStringLiteral("Voorbeeld:")));
        Preview = new QLabel;
        Preview->setMinimumSize(160, 100);
        Preview->setAlignment(Qt::AlignCenter);
        Preview->setFrameShape(QFrame::StyledPanel);
        v->addWidget(Preview, 1);
        auto* group = new QGroupBox(QStringLiteral("Transparantheid"));
        auto* g = new QHBoxLayout(group);
        auto* transparent = new QCheckBox(QStringLiteral("Transparant"));
        auto* colour = new TItemColourButton(QStringLiteral("Auto"));
        auto* change = new QPushButton(QStringLiteral("Aanpassen..."));
        // Pictures are shown as stored: their transparency is not changed here.
        for (QWidget* w : std::initializer_list<QWidget*>{transparent, colour, change})
            w->setEnabled(false);
        g->addWidget(transparent);
        g->addWidget(new QLabel(QStringLiteral("Transparant kleur:")));
        g->addWidget(colour);
        g->addWidget(change);
        v->addWidget(group);
    }
    Pages->addTab(PageImage, QStringLiteral("Illustratie"));

    // Layout.
    PageLayout = new QWidget;
    {
        auto* v = new QVBoxLayout(PageLayout);
        auto* align = new QGroupBox(QStringLiteral("Verticale uitlijning"));
        auto* f = new QFormLayout(align);
        // LoadPicture and SavePicture rely on index 0 being the normal alignment and index 1 the
        // middle.
        ImageAlign = new QComboBox;
        ImageAlign->addItems({QStringLiteral("onderkant"), QStringLiteral("midden")});
        f->addRow(QStringLiteral("Uitlijnen:"), ImageAlign);
        auto* shift = new QHBoxLayout;
        auto* shiftBy = Spin(1000, PageLayout);
        auto* shiftUnit = UnitBox(PageLayout);
        shiftBy->setEnabled(false);
        shiftUnit->setEnabled(false);
        shift->addWidget(shiftBy);
        shift->addWidget(shiftUnit);
        f->addRow(QStringLiteral("Verschuiven met:"), shift);
        v->addWidget(align);
        auto* stretch = new QGroupBox(QStringLiteral("Uitrekken"));
        auto* s = new QFormLayout(stretch);
        // Zero is allowed here and has a meaning: SavePicture leaves that dimension of the
        // picture's format alone.
        ImageWidth = Spin(5000, stretch);
        ImageHeight = Spin(5000, stretch);
        // The unit is fixed on pixels because the width and height of an image format are pixel
        // values.
        auto withUnit = [&](QSpinBox* spin) {
            auto* h = new QHBoxLayout;
            auto* unit = UnitBox(stretch);
            unit->setCurrentIndex(1);
            unit->setEnabled(false);
            h->addWidget(spin);
            h->addWidget(unit);
            return h;
        };
        s->addRow(QStringLiteral("Breedte:"), withUnit(ImageWidth));
        s->addRow(QStringLiteral("Hoogte:"), withUnit(ImageHeight));
        v->addWidget(stretch);
        v->addStretch(1);
    }
    Pages->addTab(PageLayout, QStringLiteral("Layout"));

    // Lijn.
    PageLine = new QWidget;
    {
        auto* v = new QVBoxLayout(PageLine);
        auto* group = new QGroupBox(QStringLiteral("Horizontale lijn"));
        auto* f = new QFormLayout(group);
        auto* colour = new TItemColourButton(QStringLiteral("Auto"));
        colour->setEnabled(false);
        f->addRow(QStringLiteral("Kleur:"), colour);
        LineWidth = Spin(100, group);
        // Raises the minimum from the 0 that Spin sets to 1, so a saved line has at least one
        // percent of width.
        LineWidth->setRange(1, 100);
        LineWidth->setSuffix(QStringLiteral(" %"));
        f->addRow(QStringLiteral("Breedte:"), LineWidth);
        v->addWidget(group);
        v->addStretch(1);
    }
    Pages->addTab(PageLine, QStringLiteral("Lijn"));

    // Tabel.
    PageTable = new QWidget;
    {
        auto* v = new QVBoxLayout(PageTable);
        auto* group = new QGroupBox(QStringLiteral("Tabel"));
        auto* grid = new QGridLayout(group);
        // One range serves both units; a percentage above 100 can be typed and is cut to 100 on
        // saving.
        TableWidth = Spin(5000, group);
        TableWidthUnit = UnitBox(group);
        TableColour = new TItemColourButton(QStringLiteral("Auto"));
        CellPadding = Spin(100, group);
        CellSpacing = Spin(100, group);
        grid->addWidget(new QLabel(QStringLiteral("Breedte:")), 0, 0);
        grid->addWidget(TableWidth, 0, 1);
        grid->addWidget(TableWidthUnit, 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Vulkleur:")), 1, 0);
        grid->addWidget(TableColour, 1, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Cel vulling:")), 2, 0);
        grid->addWidget(CellPadding, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Cel ruimte:")), 3, 0);
        grid->addWidget(CellSpacing, 3, 1);
        auto* more = new QHBoxLayout;
        for (const char* caption : {"Tabel Randen...", "Cel Randen...", "Meer...", "Illustratie..."}) {
            auto* b = new QPushButton(QString::fromUtf8(caption));
            b->setEnabled(false); // the border and cell pages and the tool buttons do this
            more->addWidget(b);
        }
        grid->addLayout(more, 4, 0, 1, 3);
        v->addWidget(group);
        auto* print = new QGroupBox(QStringLiteral("Afdrukken"));
        auto* p = new QFormLayout(print);
        auto* onePage = new QCheckBox(QStringLiteral("Hou tabel op 1 pagina"));
        onePage->setEnabled(false);
        p->addRow(onePage);
        // The upper bound is the general row limit, not the size of this table;
        // SaveTableProperties cuts the number to the rows the table has.
        HeadingRows = Spin(TRichLimits::MaxTableRows, print);
        auto* headingLabel = new QLabel(QStringLiteral("Aantal titel rijen:"));
        headingLabel->setToolTip(QStringLiteral("Titels worden herhaald bij nieuwe pagina"));
        HeadingRows->setToolTip(headingLabel->toolTip());
        p->addRow(headingLabel, HeadingRows);
        v->addWidget(print);
        v->addStretch(1);
    }
    Pages->addTab(PageTable, QStringLiteral("Tabel"));

    // Rijen.
    PageRows = new QWidget;
    {
        auto* v = new QVBoxLayout(PageRows);
        auto* group = new QGroupBox(QStringLiteral("Verticale uitlijning"));
        auto* g = new QVBoxLayout(group);
        RowTop = new QRadioButton(QStringLiteral("Boven"));
        RowMiddle = new QRadioButton(QStringLiteral("Centreer"));
        RowBottom = new QRadioButton(QStringLiteral("Onder"));
        for (QRadioButton* r : {RowTop, RowMiddle, RowBottom})
            g->addWidget(r);
        v->addWidget(group);
        v->addStretch(1);
    }
    Pages->addTab(PageRows, QStringLiteral("Rijen"));

    // Cellen.
    PageCells = new QWidget;
    {
        auto* v = new QVBoxLayout(PageCells);
        auto* settings = new QGroupBox(QStringLiteral("Instellingen"));
        auto* grid = new QGridLayout(settings);
        // Ticked when the column of the first selected cell has a width of its own. Saving writes
        // the width to whole columns, since Qt keeps width constraints per column and not per
        // cell.
        CellWidthBox = new QCheckBox(QStringLiteral("Voorkeurbreedte:"));
        CellWidth = Spin(5000, settings);
        CellWidthUnit = UnitBox(settings);
        grid->addWidget(CellWidthBox, 0, 0);
        grid->addWidget(CellWidth, 0, 1);
        grid->addWidget(CellWidthUnit, 0, 2);
        auto* heightBox = new QCheckBox(QStringLiteral("Hoogte tenminste:"));
        auto* height = Spin(5000, settings);
        heightBox->setEnabled(false); // rows are as high as their content
        height->setEnabled(false);
        grid->addWidget(heightBox, 1, 0);
        grid->addWidget(height, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("pixels")), 1, 2);
        CellColour = new TItemColourButton(QStringLiteral("Auto"));
        grid->addWidget(new QLabel(QStringLiteral("Vulkleur:")), 2, 0);
        grid->addWidget(CellColour, 2, 1);
        auto* picture = new QPushButton(QStringLiteral("Illustratie..."));
        picture->setEnabled(false);
        grid->addWidget(picture, 2, 2);
        v->addWidget(settings);
        auto* align = new QGroupBox(QStringLiteral("Verticale uitlijning"));
        auto* a = new QHBoxLayout(align);
        CellTop = new QRadioButton(QStringLiteral("Boven"));
        CellMiddle = new QRadioButton(QStringLiteral("Centreer"));
        CellBottom = new QRadioButton(QStringLiteral("Onder"));
        // Stands for a cell without a top, middle or bottom alignment and is saved as AlignNormal.
        // The four buttons exclude one another because the layout gives them the same parent.
        CellDefault = new QRadioButton(QStringLiteral("Standaard"));
        for (QRadioButton* r : {CellTop, CellMiddle, CellBottom, CellDefault})
            a->addWidget(r);
        v->addWidget(align);
        auto* border = new QGroupBox(QStringLiteral("Rand"));
        auto* b = new QGridLayout(border);
        b->addWidget(new QLabel(QStringLiteral("Randen zichtbaar:")), 0, 0);
        // Makes a checkable button for one cell side. "Bovenkant (Ctrl+T)|" gives the tool tip
        // "Bovenkant (Ctrl+T)", while the property keeps the text with its bar.
        auto side = [&](const char* text, const char* hint) {
            auto* t = new QToolButton;
            t->setText(QString::fromUtf8(text));
            t->setCheckable(true);
            // The part before the bar is the tool tip.
            t->setToolTip(QString::fromUtf8(hint).section(QLatin1Char('|'), 0, 0));
            t->setProperty("hintText", QString::fromUtf8(hint));
            return t;
        };
        SideTop = side("\u2594", "Bovenkant (Ctrl+T)|");
        SideLeft = side("\u258F", "Linkerkant (Ctrl+L)|");
        SideBottom = side("\u2581", "Onderkant (Ctrl+B)|");
        SideRight = side("\u2595", "Rechterkant (Ctrl+R)|");
        // A button's shortcut clicks it, so on these checkable buttons the key switches the side
        // on and off.
        SideTop->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
        SideLeft->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
        SideBottom->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        SideRight->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
        auto* sides = new QHBoxLayout;
        for (QToolButton* t : {SideTop, SideLeft, SideBottom, SideRight})
            sides->addWidget(t);
        b->addLayout(sides, 0, 1);
        auto* shadow = new TItemColourButton(QStringLiteral("Auto"));
        auto* light = new TItemColourButton(QStringLiteral("Auto"));
        shadow->setEnabled(false); // borders are drawn flat
        light->setEnabled(false);
        b->addWidget(new QLabel(QStringLiteral("Schaduwkleur:")), 1, 0);
        b->addWidget(shadow, 1, 1);
        b->addWidget(new QLabel(QStringLiteral("Lichte kleur")), 2, 0);
        b->addWidget(light, 2, 1);
        v->addWidget(border);
        v->addStretch(1);
    }
    Pages->addTab(PageCells, QStringLiteral("Cellen"));

    // Naam.
    Name = new QWidget;
    Name->setObjectName(QStringLiteral("Name"));
    {
        auto* v = new QVBoxLayout(Name);
        GroupBox2 = new QGroupBox(QStringLiteral("Naam in ladrix"));
        GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
        auto* f = new QGridLayout(GroupBox2);
        Label3 = new QLabel(QStringLiteral("Naam"));
        Label3->setObjectName(QStringLiteral("Label3"));
        Edit2 = new QLineEdit;
        Edit2->setObjectName(QStringLiteral("Edit2"));
        Label12 = new QLabel(QStringLiteral("Toelichting ( in LADRIX)"));
        Label12->setObjectName(QStringLiteral("Label12"));
        Edit1 = new QLineEdit;
        Edit1->setObjectName(QStringLiteral("Edit1"));
        CheckBox1 = new QCheckBox(QStringLiteral("Maak dit een vereiste vraag"));
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        Label3->setBuddy(Edit2);
        Label12->setBuddy(Edit1);
        f->addWidget(Label3, 0, 0);
        f->addWidget(Edit2, 0, 1);
        f->addWidget(Label12, 1, 0);
        f->addWidget(Edit1, 1, 1);
        f->addWidget(CheckBox1, 2, 0, 1, 2);
        v->addWidget(GroupBox2);
        v->addStretch(1);
    }
    Pages->addTab(Name, QStringLiteral("Naam"));
}

// Table-wide values come from the table format; the cell values come from the first cell of the
// selection alone, even when more cells are selected. SaveTableProperties applies them to the
// whole selection.
void TfrmRVItemProp::LoadTableProperties()
{
    if (!m_table || !m_editor)
        return;
    const QTextTableFormat tf = m_table->format();
    const QTextLength width = tf.width();
    // Index 1 for a fixed length in pixels, index 0 for the rest. A table without a set width
    // shows as 100 percent.
    TableWidthUnit->setCurrentIndex(width.type() == QTextLength::FixedLength ? 1 : 0);
    TableWidth->setValue(width.type() == QTextLength::VariableLength ? 100 : int(width.rawValue()));
    // The property is tested first because a missing background would otherwise yield the colour
    // of a default brush instead of the invalid colour that stands for automatic.
    TableColour->SetColour(tf.hasProperty(QTextFormat::BackgroundBrush) ? tf.background().color() : QColor());
    CellPadding->setValue(int(tf.cellPadding()));
    CellSpacing->setValue(int(tf.cellSpacing()));
    HeadingRows->setValue(tf.headerRowCount());

    const RichEdit::TCellRange range = RichEdit::SelectedCells(m_editor->textCursor());
    const TRVTableCellData cell(m_table, range.firstRow, range.firstColumn);
    const QTextCharFormat cf = cell.Cell().format();
    // A cell without the property, or with an alignment other than middle, bottom or top, ends up
    // at the default button.
    const QTextCharFormat::VerticalAlignment va = cf.hasProperty(QTextFormat::TextVerticalAlignment)
        ? cf.verticalAlignment()
        : QTextCharFormat::AlignNormal;
    (va == QTextCharFormat::AlignMiddle ? CellMiddle
        : va == QTextCharFormat::AlignBottom ? CellBottom
        : va == QTextCharFormat::AlignTop    ? CellTop
                                              : CellDefault)
        ->setChecked(true);
    (va == QTextCharFormat::AlignMiddle ? RowMiddle : va == QTextCharFormat::AlignBottom ? RowBottom : RowTop)
        ->setChecked(true);
    CellColour->SetColour(cell.OwnColour());
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    // The list of constraints can be shorter than the number of columns, so the index is checked
    // before use. A variable length means no preferred width and leaves the box unticked.
    if (range.firstColumn < widths.size() && widths[range.firstColumn].type() != QTextLength::VariableLength) {
        CellWidthBox->setChecked(true);
        CellWidth->setValue(int(widths[range.firstColumn].rawValue()));
        CellWidthUnit->setCurrentIndex(widths[range.firstColumn].type() == QTextLength::FixedLength ? 1 : 0);
    }
    // A side counts as visible when its border width is above zero. SaveTableProperties repeats
    // this same test to find out which buttons were changed.
    SideTop->setChecked(cf.doubleProperty(QTextFormat::TableCellTopBorder) > 0);
    SideLeft->setChecked(cf.doubleProperty(QTextFormat::TableCellLeftBorder) > 0);
    SideBottom->setChecked(cf.doubleProperty(QTextFormat::TableCellBottomBorder) > 0);
    SideRight->setChecked(cf.doubleProperty(QTextFormat::TableCellRightBorder) > 0);

    const TTableHintFields hint = DecodeTableHint(TRVTableItemInfo(m_table).Hint());
    CheckBox1->setChecked(hint.required);
    Edit2->setText(hint.name);
    Edit1->setText(hint.explanation);
}

// Starts from the table's present format, so properties the dialog does not show survive, and sets
// it back in one call. The cell formats follow, then the hint. A missing table or editor ends it
// before anything is written.
void TfrmRVItemProp::SaveTableProperties()
{
    if (!m_table || !m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // Groups the changes made to the document below into one undo step. The block must be closed
    // again, so a return added further down has to call endEditBlock first.
    cursor.beginEditBlock();
    QTextTableFormat tf = m_table->format();
    // A value of 150 is stored as 150 in pixels but as 100 in percent.
    tf.setWidth(QTextLength(TableWidthUnit->currentIndex() == 1 ? QTextLength::FixedLength : QTextLength::PercentageLength,
        TableWidthUnit->currentIndex() == 1 ? TableWidth->value() : std::min(TableWidth->value(), 100)));
    // The automatic choice must remove the property; LoadTableProperties recognises it by its
    // absence.
    if (TableColour->Colour().isValid())
        tf.setBackground(TableColour->Colour());
    else
        tf.clearBackground();
    tf.setCellPadding(CellPadding->value());
    tf.setCellSpacing(CellSpacing->value());
    tf.setHeaderRowCount(std::min(HeadingRows->value(), m_table->rows()));
    const RichEdit::TCellRange range = RichEdit::SelectedCells(cursor);
    // With the box unticked the column widths stay as they are.
    if (CellWidthBox->isChecked() && range.IsValid()) {
        QList<QTextLength> widths = tf.columnWidthConstraints();
        // Fills the list with variable lengths up to the column count, since the loop below writes
        // by index. With four columns, no constraints yet and a selection of two columns from
        // column 1, entries 1 and 2 get the width while 0 and 3 stay variable.
        while (widths.size() < m_table->columns())
            widths << QTextLength();
        const bool pixels = CellWidthUnit->currentIndex() == 1;
        for (int c = range.firstColumn; c < range.firstColumn + range.columns; ++c)
            widths[c] = QTextLength(pixels ? QTextLength::FixedLength : QTextLength::PercentageLength,
                pixels ? CellWidth->value() : std::min(CellWidth->value(), 100));
        tf.setColumnWidthConstraints(widths);
    }
    m_table->setFormat(tf);
    // The question strip follows the padding.
    TRVTableItemInfo(m_table).Refresh();

    if (range.IsValid()) {
        // Mirrors the choice in LoadTableProperties; with none of the first three checked the
        // result is AlignNormal.
        const QTextCharFormat::VerticalAlignment va = CellMiddle->isChecked() ? QTextCharFormat::AlignMiddle
            : CellBottom->isChecked()                                        ? QTextCharFormat::AlignBottom
            : CellTop->isChecked()                                           ? QTextCharFormat::AlignTop
                                                                             : QTextCharFormat::AlignNormal;
        RichEdit::SetCellVAlign(cursor, va);
        RichEdit::SetCellColour(cursor, CellColour->Colour());
        // The side buttons were loaded from this cell, so it is the one to compare them with.
        const QTextCharFormat first = m_table->cellAt(range.firstRow, range.firstColumn).format();
        // Pairs each button with two identifiers: side is what SetCellBorders takes, property is
        // the Qt border width read from the cell format. Mixing them up would compare one side and
        // change another.
        const struct {
            QToolButton* button;
            int side, property;
        } sides[] = {{SideTop, RichProp::BorderTop, QTextFormat::TableCellTopBorder},
            {SideLeft, RichProp::BorderLeft, QTextFormat::TableCellLeftBorder},
            {SideBottom, RichProp::BorderBottom, QTextFormat::TableCellBottomBorder},
            {SideRight, RichProp::BorderRight, QTextFormat::TableCellRightBorder}};
        // Only the sides the author changed.
        for (const auto& s : sides)
            if (s.button->isChecked() != (first.doubleProperty(s.property) > 0))
                RichEdit::SetCellBorders(cursor, s.side, s.button->isChecked());
    }
    // Written on every OK, also when the page was never looked at.
    TRVTableItemInfo(m_table).SetHint(EncodeTableHint({Edit2->text(), Edit1->text(), CheckBox1->isChecked()}));
    cursor.endEditBlock();
}

// Serves pictures and controls alike; a control has just its alignment loaded.
void TfrmRVItemProp::LoadPicture()
{
    TRichDocument* doc = m_editor ? m_editor->RichDocument() : nullptr;
    if (!doc || m_position < 0)
        return;
    QTextCursor c(doc);
    // One past the item, because charFormat reads the character before the cursor.
    c.setPosition(m_position + 1);
    const QTextCharFormat f = c.charFormat();
    // Any alignment other than middle shows as index 0.
    ImageAlign->setCurrentIndex(f.verticalAlignment() == QTextCharFormat::AlignMiddle ? 1 : 0);
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        const QImage picture = DecodeRichImage(doc->ImageBytes(image.name()));
        // Fits the picture in 160 by 100 with its proportions kept: 320 by 400 becomes 80 by 100,
        // and smaller pictures are enlarged.
        Preview->setPixmap(QPixmap::fromImage(picture).scaled(160, 100, Qt::KeepAspectRatio));
        // A format without a width falls back on the decoded picture's own, so a picture 320
        // pixels wide with no stored width shows 320. The height works the same way.
        ImageWidth->setValue(int(image.width() > 0 ? image.width() : picture.width()));
        ImageHeight->setValue(int(image.height() > 0 ? image.height() : picture.height()));
    } else {
        // SavePicture writes a size for pictures only, so the boxes are closed for a control.
        ImageWidth->setEnabled(false);
        ImageHeight->setEnabled(false);
    }
}

// Selects exactly the one character of the item, so that the new format does not reach the text
// around it.
void TfrmRVItemProp::SavePicture()
{
    TRichDocument* doc = m_editor ? m_editor->RichDocument() : nullptr;
    if (!doc || m_position < 0)
        return;
    QTextCursor c(doc);
    c.setPosition(m_position);
    c.setPosition(m_position + 1, QTextCursor::KeepAnchor);
    // setCharFormat replaces the complete format, so the new one must start from the item's own.
    // Built from nothing, it would lose the picture's name or the control's object type.
    QTextCharFormat f = c.charFormat();
    // Set before the image format is derived from f, so that the copy made for a picture carries
    // the alignment too.
    f.setVerticalAlignment(ImageAlign->currentIndex() == 1 ? QTextCharFormat::AlignMiddle : QTextCharFormat::AlignNormal);
    if (f.isImageFormat()) {
        QTextImageFormat image = f.toImageFormat();
        if (ImageWidth->value() > 0)
            image.setWidth(ImageWidth->value());
        if (ImageHeight->value() > 0)
            image.setHeight(ImageHeight->value());
        f = image;
    }
    c.setCharFormat(f);
}

// Changes a copy of the paragraph's format, so its other properties, such as margins, are kept.
// The width is stored as a percentage, the form the constructor reads back.
void TfrmRVItemProp::SaveLine()
{
    if (!m_editor)
        return;
    QTextCursor c = m_editor->textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
        QTextLength(QTextLength::PercentageLength, LineWidth->value()));
    c.setBlockFormat(f);
}

// Writes by the kind found at construction, so values on removed pages never reach the document.
// Cancel goes to reject and skips all of this. The base call comes last because it closes the
// dialog.
void TfrmRVItemProp::accept()
{
    switch (m_kind) {
    case Table: SaveTableProperties(); break;
    case Picture:
    case Control: SavePicture(); break;
    case Line: SaveLine(); break;
    case None: break;
    }
    // The editor may have been destroyed in the meantime; the QPointer is then null and there is
    // nothing to repaint.
    if (m_editor)
        m_editor->viewport()->update();
    QDialog::accept();
}

// The kind is tested before the dialog is made, because for None the constructor would remove
// every tab. The dialog lives on the stack, and exec returns once it is closed.
void ShowItemProperties(TRichEditor& editor)
{
    if (TfrmRVItemProp::KindAt(editor) == TfrmRVItemProp::None)
        return;
    TfrmRVItemProp dialog(editor, editor.window());
    dialog.exec();
}
