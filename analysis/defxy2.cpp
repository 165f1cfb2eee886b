/*
 * Values travel in a circle between the global two-variable document and the dialog's fields.
 * vullenform copies the document into the fields, and sluiten validates the fields and then writes
 * them back, so a refused check leaves the ranges, counts and formula as they were. Closing and
 * both save commands go through sluiten first. The two angles are the exception: their spin boxes
 * write to the document at each change, and tekenvb draws the preview from the document, not from
 * the spin boxes. New and Open replace the whole document and must call vullenform afterwards.
 */
#include "analysis/defxy2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/filechooser.h"
#include "plotting/functielijst.h"
#include "plotting/keypad.h"
#include "plotting/loadmessages.h"
#include "plotting/topicdocs.h"
#include "plotting/zoommessage.h"
#include "shell/documents.h"

namespace {
const QString Title = QStringLiteral("Functies van twee variabelen");

txyobject& Doc()
{
    return TwoVariableDocument();
}

// Digits and the point in a block of three columns, then the variables, the
// operations, the functions and the structures.
std::vector<TKeyDef> SurfaceKeys()
{
    static const char* const digitNames[10] = {"Key0", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7",
        "Key8", "Key9"};
    std::vector<TKeyDef> k;
    // Rows count from the top, so the digits stand as on a calculator: 7 gives row 2 - 6 / 3 = 0
    // and column 0, 5 gives row 1 and column 1, and 3 gives row 2 and column 2. Zero, the point
    // and e fill row 3 below them.
    for (int d = 1; d <= 9; ++d)
        k.push_back({digitNames[d], QString::number(d), 0, 2 - (d - 1) / 3, (d - 1) % 3});
    k.push_back({digitNames[0], QStringLiteral("0"), 0, 3, 0});
    k.push_back({"KeyPoint", QStringLiteral("."), 0, 3, 1});
    k.push_back({"KeyE", QStringLiteral("e"), 0, 3, 2});
    const QString ops[4] = {QStringLiteral("+"), QStringLiteral("\u2212"), QStringLiteral("\u00D7"),
        QStringLiteral("/")};
    const int opTags[4] = {101, 102, 103, 106};
    static const char* const opNames[4] = {"KeyPlus", "KeyMinus", "KeyTimes", "KeyDivide"};
    for (int r = 0; r < 4; ++r)
        k.push_back({opNames[r], ops[r], opTags[r], r, 3});
    k.push_back({"KeyX", QStringLiteral("x"), 0, 0, 4});
    k.push_back({"KeyY", QStringLiteral("y"), 0, 1, 4});
    k.push_back({"KeyPi", QStringLiteral("\u03C0"), 8, 2, 4});
    k.push_back({"KeyBrackets", QString(), 6, 3, 4});
    static const char* const funNames[5] = {"KeySin", "KeyCos", "KeyTan", "KeyLog", "KeyLn"};
    const char* const funs[5] = {"sin", "cos", "tan", "log", "ln"};
    // Four names fill column 5 from top to bottom. The fifth, ln, has f = 4 and so moves to row 0
    // of column 6, just above the fraction key in row 1.
    for (int f = 0; f < 5; ++f)
        k.push_back({funNames[f], QString::fromLatin1(funs[f]), 0, f % 4, 5 + f / 4});
    k.push_back({"KeyFraction", QString(), 1, 1, 6});
    k.push_back({"KeyPower", QString(), 2, 2, 6});
    k.push_back({"KeyRoot", QString(), 4, 3, 6});
    k.push_back({"KeyAbs", QString(), 5, 0, 7});
    k.push_back({"KeySquare", QString(), 12, 1, 7});
    k.push_back({"KeyCube", QString(), 13, 2, 7});
    k.push_back({"KeyClear", QString(), 10, 3, 7, QStringLiteral("Formule wissen")});
    return k;
}

QSpinBox* Spin(QWidget* parent, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    s->setFixedWidth(64);
    return s;
}

// Turns a document angle into a value the spin boxes can hold. Halves go to the even neighbour
// under the default rounding mode, so 22.5 gives 22, and 400 is cut to 360. NaN and infinity give
// 0, because converting them to int is undefined.
int RoundedDegrees(Extended a)
{
    const double r = std::nearbyint(static_cast<double>(a));
    return std::isfinite(r) ? static_cast<int>(std::clamp(r, -360.0, 360.0)) : 0;
}

// The current path is offered as the starting name for both kinds of dialog; only opening demands
// that the file exists.
TFileDialogRequest XyFileRequest(TFileDialogKind kind)
{
    TFileDialogRequest r;
    r.Kind = kind;
    r.Filter = QStringLiteral("3D functies (*.xy)|*.xy");
    r.DefaultExtension = QStringLiteral("xy");
    r.InitialFolder = DataFolder;
    r.FileName = Doc().Path;
    r.MustExist = kind == TFileDialogKind::Open;
    return r;
}
} // namespace

// The reference points into the object the global pointer holds at this moment. New and Open put
// another object there, so fetch it again after either of them instead of keeping it.
txyobject& TwoVariableDocument()
{
    if (!CurrentTwoVariableDocument)
        CurrentTwoVariableDocument = txyobject::Create();
    return *CurrentTwoVariableDocument;
}

Tdefxy2form::Tdefxy2form(QWidget* parent) : TDefinitionDialog(parent)
{
    setObjectName(QStringLiteral("defxy2form"));
    auto* col = new QVBoxLayout(this);
    MenuBar = new QMenuBar(this);
    QMenu* file = MenuBar->addMenu(QStringLiteral("Bestand"));
    file->addAction(QStringLiteral("Nieuw"), this, [this] { Nieuw1Click(); });
    file->addAction(QStringLiteral("&Openen"), this, [this] { Open1Click(); });
    file->addAction(QStringLiteral("&Opslaan"), this, [this] { Bewaar1Click(); });
    file->addAction(QStringLiteral("Ops&laan als"), this, [this] { Bewaarals1Click(); });
    file->addSeparator();
    file->addAction(QStringLiteral("Hoofdmenu"), this, [this] { Hoofdmenu1Click(); });
    col->setMenuBar(MenuBar);

    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setMinimumHeight(60);
    auto* prow = new QHBoxLayout(panel);
    auto* label3 = new QLabel(QStringLiteral("f(x,y) ="), panel);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    label3->setFont(bold);
    formule1 = new Tformule(panel);
    QFont ff(QStringLiteral("Arial"));
    ff.setPixelSize(17);
    formule1->setFont(ff);
    // The argument is ignored because CheckFormula takes the edited function from formule1 itself.
    formule1->Oncorrect = [this](Tformule&) { CheckFormula(); };
    prow->addWidget(label3);
    prow->addWidget(formule1, 1);
    col->addWidget(panel);

    auto* middle = new QHBoxLayout;
    Panel10 = new TKeypad(this);
    Panel10->AddKeys(SurfaceKeys());
    Panel10->Target = formule1;
    middle->addWidget(Panel10);

    auto* fields = new QGridLayout;
    numberedit1 = new tnumberedit(this);
    numberedit2 = new tnumberedit(this);
    numberedit3 = new tnumberedit(this);
    numberedit4 = new tnumberedit(this);
    numberedit5 = new tnumberedit(this);
    numberedit6 = new tnumberedit(this);
    const char* const axisNames[3] = {"x-as van", "y-as van", "z-as van"};
    // One row of the grid for each axis: the lower end goes to column 1 and the upper end to
    // column 3, with the word between them in column 2.
    tnumberedit* const pairs[3][2] = {{numberedit1, numberedit2}, {numberedit3, numberedit4},
        {numberedit5, numberedit6}};
    for (int r = 0; r < 3; ++r) {
        fields->addWidget(new QLabel(QString::fromLatin1(axisNames[r]), this), r, 0);
        fields->addWidget(pairs[r][0], r, 1);
        fields->addWidget(new QLabel(QStringLiteral("tot"), this), r, 2);
        fields->addWidget(pairs[r][1], r, 3);
        for (tnumberedit* e : pairs[r]) {
            e->SetIncrement(0.1L);
            e->setKanleeg(false);
            e->setFixedWidth(64);
        }
    }
    // The limits come from the document class, so a count that sluiten reads from these boxes is
    // within the range the document declares.
    spinx = Spin(this, txyobject::MinSteps, txyobject::MaxSteps);
    spiny = Spin(this, txyobject::MinSteps, txyobject::MaxSteps);
    spinz = Spin(this, txyobject::MinLevels, txyobject::MaxLevels);
    fields->addWidget(new QLabel(QStringLiteral("Aantal stappen :"), this), 3, 0);
    fields->addWidget(spinx, 3, 1);
    fields->addWidget(spiny, 3, 3);
    fields->addWidget(new QLabel(QStringLiteral("Aantal niveaulijnen :"), this), 4, 0);
    fields->addWidget(spinz, 4, 1);
    // RoundedDegrees cuts to the same -360 to 360; change both together, or a loaded angle will be
    // cut at a different limit from a typed one.
    spinphi = Spin(this, -360, 360);
    spinteta = Spin(this, -360, 360);
    spinphi->setToolTip(QStringLiteral("Hoek met de x-as"));
    spinteta->setToolTip(QStringLiteral("Hoek met de z-as"));
    auto* phiLabel = new QLabel(QStringLiteral("Hoek \u03C6"), this);
    phiLabel->setToolTip(QStringLiteral("phi"));
    auto* tetaLabel = new QLabel(QStringLiteral("Hoek \u03B8"), this);
    tetaLabel->setToolTip(QStringLiteral("teta"));
    fields->addWidget(phiLabel, 5, 0);
    fields->addWidget(spinphi, 5, 1);
    fields->addWidget(tetaLabel, 5, 2);
    fields->addWidget(spinteta, 5, 3);
    middle->addLayout(fields);
    PaintBox1 = new QLabel(this);
    PaintBox1->setFixedSize(150, 150);
    middle->addWidget(PaintBox1);
    col->addLayout(middle);

    AddHelpCancelOk(col, HelpContext, HelpBtn, BitBtn1, OKbtn);

    // The angles go into the document at once, so the preview turns with them; Cancel
    // restores the copy the caller keeps.
    connect(spinphi, &QSpinBox::valueChanged, this, [this](int v) {
        // setValue in vullenform also fires this signal. Without the test, loading an angle of
        // 22.5 would write the rounded 22 and its text back over the document's own value.
        if (filling_)
            return;
        Doc().Phi = v;
        Doc().PhiText = QString::number(v);
        tekenvb();
    });
    connect(spinteta, &QSpinBox::valueChanged, this, [this](int v) {
        if (filling_)
            return;
        Doc().Theta = v;
        Doc().ThetaText = QString::number(v);
        tekenvb();
    });

    setWindowTitle(Title);
    // Filling has to wait until the widgets exist, since it writes to the formula, the number
    // fields and the spin boxes and draws into PaintBox1.
    vullenform();
    formule1->setKanchange(true);
}

Tdefxy2form::~Tdefxy2form() = default;

void Tdefxy2form::FormActivate()
{
    formule1->setFocus();
}

void Tdefxy2form::vullenform()
{
    txyobject& d = Doc();
    filling_ = true;
    numberedit1->SetExpressionText(d.XFromText);
    numberedit2->SetExpressionText(d.XToText);
    numberedit3->SetExpressionText(d.YFromText);
    numberedit4->SetExpressionText(d.YToText);
    numberedit5->SetExpressionText(d.ZFromText);
    numberedit6->SetExpressionText(d.ZToText);
    // The editor gets its own copy, so typing does not touch the stored formula until sluiten
    // accepts it. A document without a formula shows an empty one.
    formule1->SetFunction(d.Formula ? tfunctie::CreateCopy(*d.Formula) : tfunctie::CreateFromText(QString()));
    spinphi->setValue(RoundedDegrees(d.Phi));
    spinteta->setValue(RoundedDegrees(d.Theta));
    spinx->setValue(d.XSteps);
    spiny->setValue(d.YSteps);
    spinz->setValue(d.LevelCount);
    // The flag drops only after the last setValue. The preview is then drawn once, from the angles
    // in the document.
    filling_ = false;
    geefcaption();
    tekenvb();
}

void Tdefxy2form::geefcaption()
{
    const QString& name = Doc().FileName;
    setWindowTitle(name.isEmpty() ? Title : CaptionPrefix + Title + QStringLiteral(" | ") + name);
}

// Parses the edited function in place with x and y as its variable names. The result is left in
// that function's Correct flag, which sluiten reads.
void Tdefxy2form::CheckFormula()
{
    ParseFormula(formule1->EditedFunction(), QStringLiteral("x"), QStringLiteral("y"), QString(), QString(), false,
        false, false, false);
}

// All checks come before the first assignment to the document, so each early return leaves it
// unchanged. The first field that fails decides the message and is handed to Refuse.
bool Tdefxy2form::sluiten()
{
    // The formula is parsed and the six fields are evaluated again here, so the flags tested below
    // belong to what the fields hold now.
    CheckFormula();
    for (tnumberedit* e : {numberedit1, numberedit2, numberedit3, numberedit4, numberedit5, numberedit6})
        e->Evaluate();
    if (!formule1->EditedFunction().Correct)
        return Refuse(DefineMessage::NotCorrect, formule1);
    const auto bad = [](tnumberedit* e) { return !e->correct || e->IsBlank(); };
    if (bad(numberedit1))
        return Refuse(QStringLiteral("Begin horizontale as niet correct"), numberedit1);
    if (bad(numberedit2))
        return Refuse(QStringLiteral("Eind horizontale as niet correct"), numberedit2);
    if (bad(numberedit3))
        return Refuse(QStringLiteral("Onderkant verticale as niet correct"), numberedit3);
    if (bad(numberedit4))
        return Refuse(QStringLiteral("Bovenkant verticale as niet correct"), numberedit4);
    // The absolute difference is tested, so a range from 5 to -5 passes with a width of 10, while
    // 2 to 2 is refused. A nearly zero width would leave no usable scale.
    if (std::fabs(numberedit2->value - numberedit1->value) < 1e-10L
        || std::fabs(numberedit4->value - numberedit3->value) < 1e-10L)
        return Refuse(ZoomMessage::ChooseLarger);

    txyobject& d = Doc();
    // Value and text are stored as a pair: the number is for calculating, and the text is what
    // vullenform shows again.
    const auto take = [](tnumberedit* e, Extended& value, QString& text) {
        value = e->value;
        text = e->text();
    };
    take(numberedit1, d.XFrom, d.XFromText);
    take(numberedit2, d.XTo, d.XToText);
    take(numberedit3, d.YFrom, d.YFromText);
    take(numberedit4, d.YTo, d.YToText);
    // The z range is not checked; a field that holds no number keeps the range it had.
    if (!bad(numberedit5))
        take(numberedit5, d.ZFrom, d.ZFromText);
    // Each end of z is judged by itself: with a number in the lower field and nothing in the
    // upper, the lower end changes and the upper one stays.
    if (!bad(numberedit6))
        take(numberedit6, d.ZTo, d.ZToText);
    // The angle handlers have already stored any change. For an angle nobody touched, this puts
    // the rounded spin box value in place of a fractional one from the document.
    d.Phi = spinphi->value();
    d.PhiText = QString::number(spinphi->value());
    d.Theta = spinteta->value();
    d.ThetaText = QString::number(spinteta->value());
    d.XSteps = spinx->value();
    d.YSteps = spiny->value();
    d.LevelCount = spinz->value();
    tfunctie& f = formule1->EditedFunction();
    // The document gets a separate copy, so further typing in an open dialog, after a save for
    // instance, leaves the stored formula alone. The editor's function and the copy are each
    // compiled with the document's axes.
    CompileFunction(f, *d.Axes, false);
    d.Formula = tfunctie::CreateCopy(f);
    CompileFunction(*d.Formula, *d.Axes, false);
    return true;
}

bool Tdefxy2form::FormCloseQuery()
{
    const bool ok = sluiten();
    // A refused check also marks the document as not complete, even if it was complete before the
    // dialog opened.
    Doc().Complete = ok;
    return ok;
}

void Tdefxy2form::Nieuw1Click()
{
    CurrentTwoVariableDocument = txyobject::Create();
    // The formula is set to an empty one explicitly, so a new document does not depend on what
    // Create puts there.
    CurrentTwoVariableDocument->Formula = tfunctie::CreateFromText(QString());
    vullenform();
}

void Tdefxy2form::Open1Click()
{
    const TFileDialogReply reply = RunFileDialog(XyFileRequest(TFileDialogKind::Open), this);
    if (!reply.Accepted)
        return;
    bool ok = false;
    // The file is read into an object of its own and takes the document's place only when ok comes
    // back true.
    auto loaded = txyobject::CreateFromFile(reply.FileName, &ok);
    if (!ok) {
        // The document stays as it was, so nothing typed is lost.
        ShowMessageDialog(LoadMessage::CannotOpen(QFileInfo(reply.FileName).fileName()), QString(), mtWarning, {mbOK});
        return;
    }
    CurrentTwoVariableDocument = std::move(loaded);
    vullenform();
}

bool Tdefxy2form::save(const QString& path)
{
    if (Doc().SaveToFile(path))
        return true;
    ShowMessageDialog(GraphFileMessage::SaveFailed + QFileInfo(path).fileName(), QString(), mtWarning, {mbOK});
    return false;
}

// The fields are checked and stored first, so the file gets what is on the screen and a faulty
// field prevents writing. A document without a path goes on to the save-as route, which repeats
// the check.
void Tdefxy2form::Bewaar1Click()
{
    if (!sluiten())
        return;
    if (Doc().Path.isEmpty()) {
        Bewaarals1Click();
        return;
    }
    save(Doc().Path);
    geefcaption();
}

void Tdefxy2form::Bewaarals1Click()
{
    if (!sluiten())
        return;
    const TFileDialogReply reply = RunFileDialog(XyFileRequest(TFileDialogKind::Save), this);
    // Cancelling the file dialog skips the writing only; the fields have already gone into the
    // document through sluiten.
    if (reply.Accepted)
        save(WithDefaultExtension(reply.FileName, QStringLiteral("xy")));
    geefcaption();
}

void Tdefxy2form::Hoofdmenu1Click()
{
    done(MainMenuResult);
}

// Draws the axes in the projection given by the document's angles. A point goes right by y cos phi
// - x sin phi and up by z sin theta - (x cos phi + y sin phi) cos theta. With phi 0 and theta 90,
// the x axis shrinks to the origin, y points right and z points up.
void Tdefxy2form::tekenvb()
{
    const QSize size = PaintBox1->size();
    preview_ = QImage(size, QImage::Format_RGB32);
    preview_.fill(palette().color(QPalette::Window));
    QPainter p(&preview_);
    p.setFont(font());
    const int w2 = size.width() / 2, h2 = size.height() / 2;
    double aspect = 4.0 / 3.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->size().height() > 0)
        aspect = double(screen->size().width()) / screen->size().height();
    // The horizontal unit follows the screen's shape. At 4:3 and a half height of 75 it is 1.333 /
    // 1.7 * 75, about 58.8 pixels, against 75 vertically. Without a usable screen, 4:3 is assumed.
    const double s = aspect / 1.7 * h2;
    const double phi = double(Doc().Phi) * std::numbers::pi / 180, theta = double(Doc().Theta) * std::numbers::pi / 180;
    const double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(theta), st = std::sin(theta);
    const auto pixel = [&](double x, double y, double z) {
        return QPoint(w2 + int(std::lround((y * cp - x * sp) * s)),
            h2 + int(std::lround(-(z * st - (x * cp + y * sp) * ct) * h2)));
    };
    const QPoint o = pixel(0, 0, 0);
    const QFontMetrics fm(p.font());
    const QPoint ends[3] = {pixel(1, 0, 0), pixel(0, 1, 0), pixel(0, 0, 1)};
    const char* const letters[3] = {"x", "y", "z"};
    p.setPen(QPen(Qt::black, 3));
    for (const QPoint& e : ends)
        p.drawLine(o, e);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(o, pixel(-1, 0, 0));
    p.drawLine(o, pixel(0, -1, 0));
    p.drawLine(o, pixel(0, 0, -1));
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    // The dashed square joins the corners at plus and minus 1 in the plane z = 0, which makes the
    // tilt of that plane visible.
    const QPoint square[4] = {pixel(1, 1, 0), pixel(1, -1, 0), pixel(-1, -1, 0), pixel(-1, 1, 0)};
    p.drawPolygon(square, 4);
    // The viewing direction points at the viewer: both segments fall on the origin.
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(o, pixel(cp * st, sp * st, ct));
    p.drawLine(o, pixel(4 * cp * st, 4 * sp * st, 4 * ct));
    p.setPen(QPen(Qt::black, 1));
    const int wW = fm.horizontalAdvance(QLatin1Char('W'));
    for (int k = 0; k < 3; ++k) {
        const QPoint e = ends[k];
        // An axis end within half a text height of the middle line gets its letter to the left and
        // slightly lower; other ends get it half a W to the right. The ascent is added because
        // drawText expects the baseline.
        const QPoint at = std::abs(e.y() - h2) < fm.height() / 2 ? QPoint(e.x() - wW, e.y() + 4)
                                                                 : QPoint(e.x() + wW / 2, e.y());
        p.drawText(at + QPoint(0, fm.ascent()), QString::fromLatin1(letters[k]));
    }
    // Painting must end before the image is converted to the pixmap for the label.
    p.end();
    PaintBox1->setPixmap(QPixmap::fromImage(preview_));
}
