/*
 * Creates, moves, anchors, restyles and deletes the text boxes that a graph document holds. The
 * free functions do the work on the box data, while TTextBoxCommands supplies the popup menu and
 * the input dialogs and reaches the window through the callbacks in host_. OpenMenu sets
 * CurrentTextBox, the box that dragging and the menu commands then act on, and without one they do
 * nothing. A box keeps a pixel anchor, a relative place and world coordinates, so it can stay put
 * on the screen or follow the axes. Changes to text, font, colours or border end in Changed, which
 * asks the host to redraw.
 */
#include "graphwindow/textboxes.h"

#include <algorithm>
#include <cmath>

#include <QActionGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QWidget>

#include "formula/dialogs.h"
#include "formula/numbertext.h"
#include "plotting/functielijst.h"

TTextFont TextFontOf(const QFont& font, TColor colour)
{
    TTextFont f;
    f.Name = font.family();
    f.Style = (font.bold() ? TTextFont::Bold : 0) | (font.italic() ? TTextFont::Italic : 0)
        | (font.underline() ? TTextFont::Underline : 0) | (font.strikeOut() ? TTextFont::StrikeOut : 0);
    // A font set in points reports -1 as its pixel size; QFontInfo then gives the size really
    // used.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Stored negative, the Windows way of giving a character height rather than a cell height: 16
    // pixels becomes -16. The minimum of 1 keeps it from being zero.
    f.Height = -std::max(pixels, 1);
    f.FontPitch = font.fixedPitch() ? TTextFont::PitchFixed : TTextFont::PitchDefault;
    f.Colour = colour;
    return f;
}

// Returns the new box, which the document owns, or null when every line is blank; then nothing is
// added. The list is made with the first box.
ttextbox* AddTextBox(tfunctielijst& document, const QStringList& lines, QPoint anchor, const TTextFont& font)
{
    const bool anyText = std::any_of(lines.begin(), lines.end(), [](const QString& l) { return !l.trimmed().isEmpty(); });
    if (!anyText)
        return nullptr;
    auto box = ttextbox::Create();
    box->Lines = lines;
    // The pixel form; the first drawing turns it into the relative one.
    box->RelX = std::max(anchor.x(), 0);
    box->RelY = std::max(anchor.y(), 0);
    box->Font = font;
    if (!document.TextBoxes)
        document.TextBoxes = std::make_unique<TTextBoxList>();
    document.TextBoxes->push_back(std::move(box));
    // Read back from the list because box is empty after the move. The list holds owning pointers,
    // so this address stays good when more boxes are added.
    return document.TextBoxes->back().get();
}

namespace {

// A world coordinate moved by `pixels` at `unitsPerPixel`; on a logarithmic axis by
// its logarithm, where a value not positive stays.
Extended Moved(Extended value, int pixels, Extended unitsPerPixel, bool logarithmic)
{
    // On a linear axis 2 moved by 10 pixels at 0.1 becomes 3. On a logarithmic axis the same move
    // adds 1 to the natural logarithm, so 100 becomes about 271.8.
    if (!logarithmic)
        return value + pixels * unitsPerPixel;
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(value > 0))
        return value;
    const Extended moved = std::exp(std::log(value) + pixels * unitsPerPixel);
    // When the exponential overflows, the old value is kept rather than infinity.
    return std::isfinite(moved) ? moved : value;
}

Extended WorldAt(int pixel, Extended unitsPerPixel, Extended atEdge, bool logarithmic)
{
    // On a logarithmic axis the edge and the scale are in natural logarithms: pixel 100 at 0.01
    // from edge 0 gives exp(1), about 2.718.
    const Extended v = pixel * unitsPerPixel + atEdge;
    return logarithmic ? std::exp(v) : v;
}

} // namespace

// Brings all three forms of the place up to date, whichever one the box uses now, so that a later
// switch between screen and axes starts from the place where the box was dragged.
void MoveTextBox(ttextbox& box, int dx, int dy, int width, int height, const TAxesMapping& mapping, bool logX,
    bool logY)
{
    box.AnchorX = std::clamp(box.AnchorX + dx, -16000, 16000);
    box.AnchorY = std::clamp(box.AnchorY + dy, -16000, 16000);
    box.StoreRelativePlace(box.AnchorX, box.AnchorY, width, height);
    box.WorldX = Moved(box.WorldX, dx, mapping.XUnitsPerPixel, logX);
    box.WorldY = Moved(box.WorldY, dy, mapping.YUnitsPerPixel, logY);
}

void AnchorTextBox(ttextbox& box, bool toAxes, int width, int height, const TAxesMapping& mapping, bool logX,
    bool logY)
{
    if (!toAxes) {
        // The last drawing stored the box's relative place.
        box.Relative = true;
        return;
    }
    // A box already on the axes keeps its world coordinates; working them out again from whole
    // pixels would lose precision.
    if (!box.Relative)
        return;
    box.Relative = false;
    // The world coordinates are derived from the present pixel anchor, so the box does not jump
    // when it changes over.
    box.WorldX = WorldAt(box.AnchorX, mapping.XUnitsPerPixel, mapping.XAtLeftEdge, logX);
    box.WorldY = WorldAt(box.AnchorY, mapping.YUnitsPerPixel, mapping.YAtTopEdge, logY);
    box.StoreRelativePlace(box.AnchorX, box.AnchorY, width, height);
}

// Accepts a whole number with spaces around it and limits it to 100: " 3 " gives 3 and "250" gives
// 100. Empty text, "2.5" and "-1" return false and leave the box unchanged.
bool SetBorderWidthFromText(ttextbox& box, const QString& text)
{
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    if (!ok || width < 0)
        return false;
    box.BorderWidth = std::min(width, 100);
    return true;
}

bool DeleteTextBox(tfunctielijst& document, const ttextbox* box)
{
    if (!document.TextBoxes || !box)
        return false;
    TTextBoxList& list = *document.TextBoxes;
    // Compares addresses without following the given pointer, so a box that is not in this list
    // simply gives false.
    const auto at = std::find_if(list.begin(), list.end(), [box](const auto& b) { return b.get() == box; });
    if (at == list.end())
        return false;
    list.erase(at);
    // An empty list is removed altogether, so a document without text boxes has a null list;
    // AddTextBox makes a new one when needed.
    if (list.empty())
        document.TextBoxes.reset();
    return true;
}

QPoint NewTextBoxSpot(int width, int height)
{
    // A picture of 600 by 400 gives the point (200, 80). The default QSize of -1 by -1 gives (0,
    // 0) through integer division.
    return {width / 3, height / 5};
}

// ---------------------------------------------------------------------------------

TTextBoxCommands::TTextBoxCommands(TTextBoxHost host, QObject* parent) : QObject(parent), host_(std::move(host))
{
    BuildMenu();
}

TTextBoxCommands::~TTextBoxCommands()
{
    // The menu's parent is host_.Owner and not this object, so it would otherwise outlive the
    // commands it calls.
    delete PopupMenu1;
}

tfunctielijst* TTextBoxCommands::Document() const
{
    return CurrentGraphDocument.get();
}

void TTextBoxCommands::BuildMenu()
{
    PopupMenu1 = new QMenu(host_.Owner);
    Edittekst1 = PopupMenu1->addAction(QStringLiteral("Edit tekst"));
    Font1 = PopupMenu1->addAction(QStringLiteral("Font"));
    QMenu* align = PopupMenu1->addMenu(QStringLiteral("Uitlijnen"));
    // An action group is exclusive by default, so ticking one alignment clears the others.
    auto* alignGroup = new QActionGroup(align);
    Links1 = align->addAction(QStringLiteral("Links"));
    Midden1 = align->addAction(QStringLiteral("Midden"));
    Rechts1 = align->addAction(QStringLiteral("Rechts"));
    int tag = 0;
    for (QAction* a : {Links1, Midden1, Rechts1}) {
        a->setCheckable(true);
        alignGroup->addAction(a);
        // The tag is captured by value, giving 0, 1 and 2 for left, middle and right, the numbers
        // that OpenMenu compares with Alignment.
        connect(a, &QAction::triggered, this, [this, tag] { Links1Click(tag); });
        ++tag;
    }
    Kleur1 = PopupMenu1->addAction(QStringLiteral("Kleur"));
    QMenu* border = PopupMenu1->addMenu(QStringLiteral("Rand"));
    Kleurrand1 = border->addAction(QStringLiteral("Kleur rand"));
    Dikterand1 = border->addAction(QStringLiteral("Dikte rand"));
    Transparant1 = PopupMenu1->addAction(QStringLiteral("Kader"));
    Transparant1->setCheckable(true);
    QMenu* place = PopupMenu1->addMenu(QStringLiteral("Positie"));
    auto* placeGroup = new QActionGroup(place);
    Opgrafiek1 = place->addAction(QStringLiteral("Op assenstelsel"));
    Opscherm1 = place->addAction(QStringLiteral("Op scherm"));
    for (QAction* a : {Opgrafiek1, Opscherm1}) {
        a->setCheckable(true);
        placeGroup->addAction(a);
    }
    Verwijderen1 = PopupMenu1->addAction(QStringLiteral("Verwijderen"));

    connect(Edittekst1, &QAction::triggered, this, &TTextBoxCommands::Edittekst1Click);
    connect(Font1, &QAction::triggered, this, &TTextBoxCommands::Font1Click);
    connect(Kleur1, &QAction::triggered, this, &TTextBoxCommands::Kleur1Click);
    connect(Kleurrand1, &QAction::triggered, this, &TTextBoxCommands::Kleurrand1Click);
    connect(Dikterand1, &QAction::triggered, this, &TTextBoxCommands::Dikterand1Click);
    connect(Transparant1, &QAction::triggered, this, &TTextBoxCommands::Transparant1Click);
    connect(Opgrafiek1, &QAction::triggered, this, [this] { Opgrafiek1Click(true); });
    connect(Opscherm1, &QAction::triggered, this, [this] { Opgrafiek1Click(false); });
    connect(Verwijderen1, &QAction::triggered, this, &TTextBoxCommands::Verwijderen1Click);
}

void TTextBoxCommands::Changed()
{
    // The host may leave callbacks empty, so they are tested before use here and in the commands
    // below.
    if (host_.Redraw)
        host_.Redraw();
}

void TTextBoxCommands::Tekst1Click()
{
    const QSize size = host_.PictureSize ? host_.PictureSize() : QSize();
    // Maaktekstbox1Click places the box at MouseAnchor, so the spot must be set before it is
    // called.
    MouseAnchor = NewTextBoxSpot(size.width(), size.height());
    Maaktekstbox1Click();
}

bool TTextBoxCommands::Maaktekstbox1Click()
{
    tfunctielijst* doc = Document();
    if (!doc)
        return false;
    QStringList lines;
    if (!InputLinesDialog(QStringLiteral("Geef tekst"), QStringLiteral("Tekstinvoer"), lines))
        return false;
    const QFont font = host_.PaintBoxFont ? host_.PaintBoxFont() : QFont();
    if (!AddTextBox(*doc, lines, MouseAnchor, TextFontOf(font)))
        return false;
    Changed();
    return true;
}

// Makes the box current and sets the ticks to match it. A null box clears the selection, and exec
// false prepares the menu without showing it. setChecked does not emit triggered, so setting the
// ticks runs no command.
void TTextBoxCommands::OpenMenu(ttextbox* box, QPoint at, bool exec)
{
    CurrentTextBox = box;
    if (!box)
        return;
    Links1->setChecked(box->Alignment == 0);
    Midden1->setChecked(box->Alignment == 1);
    Rechts1->setChecked(box->Alignment == 2);
    Transparant1->setChecked(box->Transparent);
    Opscherm1->setChecked(box->Relative);
    Opgrafiek1->setChecked(!box->Relative);
    if (exec)
        PopupMenu1->exec(host_.Owner ? host_.Owner->mapToGlobal(at) : at);
}

void TTextBoxCommands::DragBy(int dx, int dy)
{
    if (!CurrentTextBox)
        return;
    const QSize size = host_.PictureSize ? host_.PictureSize() : QSize();
    MoveTextBox(*CurrentTextBox, dx, dy, size.width(), size.height(), host_.Mapping ? host_.Mapping() : TAxesMapping(),
        host_.LogX && host_.LogX(), host_.LogY && host_.LogY());
}

void TTextBoxCommands::Edittekst1Click()
{
    if (!CurrentTextBox)
        return;
    // The dialog edits a copy, so cancelling leaves the box's text alone.
    QStringList lines = CurrentTextBox->Lines;
    if (!InputLinesDialog(QStringLiteral("Geef tekst"), QStringLiteral("Tekstinvoer"), lines))
        return;
    CurrentTextBox->Lines = lines;
    Changed();
}

void TTextBoxCommands::Font1Click()
{
    if (!CurrentTextBox)
        return;
    QFont font = CurrentTextBox->Font.ToQFont();
    bool ok = false;
    if (host_.ChooseFont) {
        ok = host_.ChooseFont(font);
    } else {
        font = QFontDialog::getFont(&ok, font, host_.Owner);
    }
    if (!ok)
        return;
    // A QFont carries no colour, so the box's present text colour is passed along to survive the
    // change.
    CurrentTextBox->Font = TextFontOf(font, CurrentTextBox->Font.Colour);
    Changed();
}

void TTextBoxCommands::Links1Click(int alignment)
{
    if (!CurrentTextBox || alignment < 0 || alignment > 2)
        return;
    CurrentTextBox->Alignment = alignment;
    Changed();
}

namespace {

// Returns true when a colour was chosen. The host's own chooser goes first; with the standard
// dialog, cancelling gives an invalid colour and the box keeps its old one.
bool PickColour(const TTextBoxHost& host, TColor& colour)
{
    if (host.ChooseColour)
        return host.ChooseColour(colour);
    const QColor chosen = QColorDialog::getColor(ColorFromTColor(colour), host.Owner);
    if (!chosen.isValid())
        return false;
    colour = TColorFromColor(chosen);
    return true;
}

} // namespace

void TTextBoxCommands::Kleur1Click()
{
    if (CurrentTextBox && PickColour(host_, CurrentTextBox->BackColour))
        Changed();
}

void TTextBoxCommands::Kleurrand1Click()
{
    if (CurrentTextBox && PickColour(host_, CurrentTextBox->BorderColour))
        Changed();
}

void TTextBoxCommands::Dikterand1Click()
{
    if (!CurrentTextBox)
        return;
    QString text = QString::number(CurrentTextBox->BorderWidth);
    // The width is parsed after the dialog is accepted, and a redraw follows if the text was a
    // usable width.
    if (InputQueryDialog(QStringLiteral("Geef breedte rand tekstbox"), QStringLiteral("Breedte rand"), text)
        && SetBorderWidthFromText(*CurrentTextBox, text))
        Changed();
}

void TTextBoxCommands::Transparant1Click()
{
    if (!CurrentTextBox)
        return;
    CurrentTextBox->Transparent = !CurrentTextBox->Transparent;
    Transparant1->setChecked(CurrentTextBox->Transparent);
    Changed();
}

void TTextBoxCommands::Opgrafiek1Click(bool axesClicked)
{
    if (!CurrentTextBox)
        return;
    const QSize size = host_.PictureSize ? host_.PictureSize() : QSize();
    AnchorTextBox(*CurrentTextBox, axesClicked, size.width(), size.height(),
        host_.Mapping ? host_.Mapping() : TAxesMapping(), host_.LogX && host_.LogX(), host_.LogY && host_.LogY());
    // The ticks are read back from the box, so they show its real state after the call.
    Opgrafiek1->setChecked(!CurrentTextBox->Relative);
    Opscherm1->setChecked(CurrentTextBox->Relative);
}

void TTextBoxCommands::Verwijderen1Click()
{
    tfunctielijst* doc = Document();
    if (doc && DeleteTextBox(*doc, CurrentTextBox)) {
        // The box has been destroyed, so the pointer is cleared before the redraw and before a
        // further command could use it.
        CurrentTextBox = nullptr;
        Changed();
    }
}
