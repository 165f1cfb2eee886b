/*
 * Keeps a registry of control classes that can be created, saved to and loaded from named
 * properties, and fills it with the lesson controls. RegisterControlClass wraps each create
 * function so that the new widget carries its class name, which ControlClassOf reads back. Classes
 * built by MakeClass save and load the shared properties first and their own after them. Colour
 * and hint are also kept as dynamic properties on the widget, so saving can tell a value that was
 * set from one the widget merely shows. Loading bounds lengths, sizes and counts, and falls back
 * when an integer, boolean or text entry has another type.
 */
#include "richtext/embeddedcontrols.h"

#include <algorithm>
#include <map>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "formula/smallcontrols.h"

namespace {
constexpr const char* kClassProperty = "richControlClass";
constexpr const char* kColorProperty = "richControlColor";
constexpr const char* kHintProperty = "richControlHint";

// Built on first use, so a class can be registered whatever the order in which static objects are
// set up. A map keeps its entries in place, which lets FindControlClass hand out pointers into it.
std::map<QString, TControlClass>& Classes()
{
    static std::map<QString, TControlClass> classes;
    return classes;
}

QString Cut(const QString& text)
{
    return text.size() > MaxControlText ? text.left(MaxControlText) : text;
}

int ClampSize(int v)
{
    // A stored size of zero or less becomes 1.
    return std::clamp(v, 1, MaxControlSize);
}

// Properties every control stores: size, name, enabled state, colour, hint, font.
void SaveCommon(const QWidget* w, TControlProperties& p)
{
    // A name, a disabled state, a colour and a hint are written when present; leaving them out
    // relies on LoadCommon taking the matching default.
    if (!w->objectName().isEmpty())
        p.Set(QStringLiteral("Name"), w->objectName());
    p.Set(QStringLiteral("Width"), w->width());
    p.Set(QStringLiteral("Height"), w->height());
    if (!w->isEnabled())
        p.Set(QStringLiteral("Enabled"), false);
    const QColor c = ControlColor(w);
    // The four channels fill all 32 bits, so an opaque colour gives a negative int: opaque red,
    // 0xFFFF0000, is stored as -65536. The QRgb cast in LoadCommon turns it back.
    if (c.isValid())
        p.Set(QStringLiteral("Color"), int(c.rgba()));
    const QString hint = ControlHint(w);
    if (!hint.isEmpty())
        p.Set(QStringLiteral("Hint"), hint);
    const QFont f = w->font();
    // A font merely inherited from the parent is not stored, so the control keeps following its
    // surroundings after loading.
    if (w->testAttribute(Qt::WA_SetFont)) {
        p.Set(QStringLiteral("FontName"), f.family());
        // A font set in points has no pixel size and is converted at 96 pixels per inch: 10 points
        // give 13.33, plus 0.5 and cut off gives 13.
        p.Set(QStringLiteral("FontSize"), f.pixelSize() > 0 ? f.pixelSize() : int(f.pointSizeF() * 96 / 72 + 0.5));
        // One bit per style; bold with underline is 1 + 4 = 5. LoadCommon tests the same bits.
        int style = 0;
        if (f.bold())
            style |= 1;
        if (f.italic())
            style |= 2;
        if (f.underline())
            style |= 4;
        if (f.strikeOut())
            style |= 8;
        p.Set(QStringLiteral("FontStyle"), style);
    }
}

void LoadCommon(QWidget* w, const TControlProperties& p)
{
    w->setObjectName(Cut(p.Text(QStringLiteral("Name"))).left(255));
    // A missing width or height keeps the size the widget was created with.
    w->resize(ClampSize(p.Int(QStringLiteral("Width"), w->width())),
        ClampSize(p.Int(QStringLiteral("Height"), w->height())));
    w->setEnabled(p.Bool(QStringLiteral("Enabled"), true));
    if (p.Has(QStringLiteral("Color")))
        SetControlColor(w, QColor::fromRgba(QRgb(p.Int(QStringLiteral("Color"), 0))));
    SetControlHint(w, Cut(p.Text(QStringLiteral("Hint"))));
    // FontName decides for the whole group: without it the stored size and style are ignored and
    // the widget keeps its font.
    if (p.Has(QStringLiteral("FontName"))) {
        QFont f = w->font();
        f.setFamily(p.Text(QStringLiteral("FontName")).left(255));
        // The limits keep a damaged size from giving an unreadable or enormous font; a missing one
        // becomes 13 pixels.
        f.setPixelSize(std::clamp(p.Int(QStringLiteral("FontSize"), 13), 4, 400));
        const int style = p.Int(QStringLiteral("FontStyle"), 0);
        f.setBold(style & 1);
        f.setItalic(style & 2);
        f.setUnderline(style & 4);
        f.setStrikeOut(style & 8);
        w->setFont(f);
    }
}

// Wraps functions for one widget type W into the untyped form the registry holds. A widget that is
// not a W gets the shared properties and skips its own. Without a create argument a plain new W is
// made.
template <class W>
TControlClass MakeClass(const char* name, std::function<void(const W*, TControlProperties&)> save,
    std::function<void(W*, const TControlProperties&)> load, std::function<W*()> create = [] { return new W; })
{
    TControlClass c;
    c.name = QString::fromLatin1(name);
    c.create = [create]() -> QWidget* { return create(); };
    c.save = [save](const QWidget* w, TControlProperties& p) {
        SaveCommon(w, p);
        if (const W* typed = qobject_cast<const W*>(w))
            save(typed, p);
    };
    c.load = [load](QWidget* w, const TControlProperties& p) {
        // The shared part goes first because a class's own load may build on it: the label's reads
        // the colour set here.
        LoadCommon(w, p);
        if (W* typed = qobject_cast<W*>(w))
            load(typed, p);
    };
    return c;
}
} // namespace

// These are the names RegisterLessonControlClasses registers, in the same order; the two lists
// have to stay in step.
const char* const LessonControlClassNames[7] = {"TLMDRadioButton", "TEdit", "TLMDSimpleLabel", "TMyComboBox",
    "TLMDCheckBox", "TBitBtn", "TWavButton"};

void TControlProperties::Set(const QString& name, const QVariant& value)
{
    // An existing name has its value replaced in place, so names stay unique and items keep the
    // order in which they were first set.
    for (auto& item : m_items)
        if (item.first == name) {
            item.second = value;
            return;
        }
    m_items.emplace_back(name, value);
}

bool TControlProperties::Has(const QString& name) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const auto& i) { return i.first == name; });
}

QVariant TControlProperties::Get(const QString& name, const QVariant& fallback) const
{
    for (const auto& item : m_items)
        if (item.first == name)
            return item.second;
    return fallback;
}

int TControlProperties::Int(const QString& name, int fallback) const
{
    const QVariant v = Get(name);
    // The stored type must match exactly and nothing is converted: a text "12" gives the fallback,
    // not 12. Bool and Text work the same way.
    return v.typeId() == QMetaType::Int ? v.toInt() : fallback;
}

bool TControlProperties::Bool(const QString& name, bool fallback) const
{
    const QVariant v = Get(name);
    return v.typeId() == QMetaType::Bool ? v.toBool() : fallback;
}

QString TControlProperties::Text(const QString& name, const QString& fallback) const
{
    const QVariant v = Get(name);
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

void RegisterControlClass(const TControlClass& controlClass)
{
    // Registering a class without a create function removes the one of that name.
    if (!controlClass.create) {
        Classes().erase(controlClass.name);
        return;
    }
    TControlClass c = controlClass;
    const QString name = c.name;
    auto create = c.create;
    // The original function is captured in a copy of its own, since c.create is being replaced by
    // the wrapper that calls it. A null widget is passed on unmarked.
    c.create = [create, name]() -> QWidget* {
        QWidget* w = create();
        if (w)
            w->setProperty(kClassProperty, name);
        return w;
    };
    // Registering a name again replaces the earlier class.
    Classes()[name] = std::move(c);
}

void UnregisterControlClass(const QString& name)
{
    Classes().erase(name);
}

const TControlClass* FindControlClass(const QString& name)
{
    const auto it = Classes().find(name);
    // The pointer leads into the registry: it holds until the class is unregistered, and
    // registering the name again changes what it points to.
    return it == Classes().end() ? nullptr : &it->second;
}

QStringList RegisteredControlClasses()
{
    QStringList names;
    // The map is sorted, so the names come out in order of name and not of registration.
    for (const auto& [name, c] : Classes())
        names << name;
    return names;
}

QString ControlClassOf(const QWidget* widget)
{
    // A null widget, or one not made through the registry, gives an empty name.
    return widget ? widget->property(kClassProperty).toString() : QString();
}

void SetControlColor(QWidget* widget, const QColor& colour)
{
    // An invalid QVariant removes the property, after which ControlColor returns an invalid colour
    // and SaveCommon writes none.
    widget->setProperty(kColorProperty, colour.isValid() ? QVariant(colour) : QVariant());
    QPalette pal = widget->palette();
    if (!colour.isValid()) {
        // An empty palette drops the widget's own colours, so it takes them from its surroundings
        // again.
        widget->setPalette(QPalette());
        widget->setAutoFillBackground(false);
        return;
    }
    // The viewer's background role would otherwise be taken over from the viewport.
    pal.setColor(QPalette::Window, colour);
    // Widgets paint their background from different roles: edit fields from Base, push buttons
    // from Button, labels from Window. Setting all three makes one colour work for each kind.
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    // A coloured control that is disabled (a checked answer) stays readable.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, Qt::black);
    // Labels and buttons do not fill their own rectangle by themselves. A transparent label keeps
    // its colour on record but is not filled.
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) {
        widget->setBackgroundRole(QPalette::Window);
        widget->setAutoFillBackground(!widget->property("richTransparent").toBool());
    }
    widget->setPalette(pal);
}

QColor ControlColor(const QWidget* widget)
{
    return widget->property(kColorProperty).value<QColor>();
}

void SetControlHint(QWidget* widget, const QString& hint)
{
    // An empty hint removes the property, so clearing a hint leaves nothing to be saved.
    widget->setProperty(kHintProperty, hint.isEmpty() ? QVariant() : QVariant(hint));
}

QString ControlHint(const QWidget* widget)
{
    return widget->property(kHintProperty).toString();
}

void RegisterEditBoxControlClass()
{
    RegisterControlClass(MakeClass<QLineEdit>(
        "TEdit", [](const QLineEdit* w, TControlProperties& p) { p.Set(QStringLiteral("Text"), w->text()); },
        [](QLineEdit* w, const TControlProperties& p) {
            // The limit is set before the text, so it holds for the loaded text as well as for
            // later typing.
            w->setMaxLength(MaxControlText);
            w->setText(Cut(p.Text(QStringLiteral("Text"))));
            // Setting the text leaves the cursor at the end; going back to 0 shows the start of a
            // long text.
            w->setCursorPosition(0);
        }));
}

void RegisterLessonControlClasses()
{
    RegisterControlClass(MakeClass<QRadioButton>(
        "TLMDRadioButton",
        [](const QRadioButton* w, TControlProperties& p) {
            p.Set(QStringLiteral("Caption"), w->text());
            // Written when checked; loading takes a missing entry as unchecked.
            if (w->isChecked())
                p.Set(QStringLiteral("Checked"), true);
        },
        [](QRadioButton* w, const TControlProperties& p) {
            w->setText(Cut(p.Text(QStringLiteral("Caption"))));
            w->setChecked(p.Bool(QStringLiteral("Checked"), false));
        }));
    // The edit box has a function of its own so that it can also be registered alone; doing both
    // merely replaces the entry.
    RegisterEditBoxControlClass();
    RegisterControlClass(MakeClass<QLabel>(
        "TLMDSimpleLabel",
        [](const QLabel* w, TControlProperties& p) {
            p.Set(QStringLiteral("Caption"), w->text());
            if (w->property("richTransparent").toBool())
                p.Set(QStringLiteral("Transparent"), true);
            const Qt::Alignment a = w->alignment() & Qt::AlignHorizontal_Mask;
            // The mask drops the vertical flags. Centred is stored as 2, right as 1 and anything
            // else as 0 for left.
            p.Set(QStringLiteral("Alignment"), a & Qt::AlignHCenter ? 2 : a & Qt::AlignRight ? 1 : 0);
        },
        [](QLabel* w, const TControlProperties& p) {
            // LoadCommon coloured the label before this flag was known, so the flag is set first
            // and the colour then applied again.
            w->setProperty("richTransparent", p.Bool(QStringLiteral("Transparent"), false));
            if (ControlColor(w).isValid())
                SetControlColor(w, ControlColor(w)); // transparency decides the fill
            w->setText(Cut(p.Text(QStringLiteral("Caption"))));
            const int a = p.Int(QStringLiteral("Alignment"), 0);
            w->setAlignment((a == 2 ? Qt::AlignHCenter : a == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        },
        [] {
            auto* l = new QLabel;
            l->setTextFormat(Qt::PlainText); // a caption is text, never markup that could load anything
            l->setTextInteractionFlags(Qt::NoTextInteraction);
            return l;
        }));
    RegisterControlClass(MakeClass<QComboBox>(
        "TMyComboBox",
        [](const QComboBox* w, TControlProperties& p) {
            QStringList items;
            for (int i = 0; i < w->count(); ++i)
                items << w->itemText(i);
            p.Set(QStringLiteral("Items"), items);
            // The typed pointer is a QComboBox, so a second cast finds the TMyComboBox, which is
            // asked for its own index.
            const auto* my = dynamic_cast<const TMyComboBox*>(w);
            p.Set(QStringLiteral("ItemIndex"), my ? my->GetItemIndex() : w->currentIndex());
        },
        [](QComboBox* w, const TControlProperties& p) {
            auto* my = dynamic_cast<TMyComboBox*>(w);
            if (my) {
                // The index is given before the items, as a stored combo box has it.
                my->BeginLoading();
                // A missing index counts as -1, nothing chosen.
                my->SetItemIndex(p.Int(QStringLiteral("ItemIndex"), -1));
            }
            QStringList items = p.Get(QStringLiteral("Items")).toStringList();
            if (items.size() > MaxControlItems)
                items = items.mid(0, MaxControlItems);
            // Each item is held to MaxControlText and then to 1024 characters, whichever is
            // shorter.
            for (QString& item : items)
                item = Cut(item).left(1024);
            // Items are added after those already there, so loading expects a box that is still
            // empty.
            w->addItems(items);
            const int index = p.Int(QStringLiteral("ItemIndex"), -1);
            // Loaded comes after the items, closing what BeginLoading opened. For a TMyComboBox
            // the code below then steps in for -1 alone; for a plain combo box it also checks the
            // range, so index 5 with 3 items selects nothing.
            if (my)
                my->Loaded();
            // A combo box given items selects the first by itself; a stored "none" stays none.
            if (!my || index == -1)
                w->setCurrentIndex(index >= 0 && index < w->count() ? index : -1);
        },
        [] { return new TMyComboBox; }));
    RegisterControlClass(MakeClass<QCheckBox>(
        "TLMDCheckBox",
        [](const QCheckBox* w, TControlProperties& p) {
            p.Set(QStringLiteral("Caption"), w->text());
            if (w->isChecked())
                p.Set(QStringLiteral("Checked"), true);
        },
        [](QCheckBox* w, const TControlProperties& p) {
            w->setText(Cut(p.Text(QStringLiteral("Caption"))));
            w->setChecked(p.Bool(QStringLiteral("Checked"), false));
        }));
    RegisterControlClass(MakeClass<QPushButton>(
        "TBitBtn", [](const QPushButton* w, TControlProperties& p) { p.Set(QStringLiteral("Caption"), w->text()); },
        [](QPushButton* w, const TControlProperties& p) { w->setText(Cut(p.Text(QStringLiteral("Caption")))); }));
    RegisterControlClass(MakeClass<QPushButton>(
        "TWavButton",
        [](const QPushButton* w, TControlProperties& p) {
            p.Set(QStringLiteral("Caption"), w->text());
            // The class is declared for QPushButton, so the sound parts need this cast. File name
            // and sound are written when there is one.
            if (const auto* wav = dynamic_cast<const TWavButton*>(w)) {
                if (!wav->FileName().isEmpty())
                    p.Set(QStringLiteral("FileName"), wav->FileName());
                if (wav->HasMusic())
                    p.Set(QStringLiteral("Music"), wav->Sound());
            }
        },
        [](QPushButton* w, const TControlProperties& p) {
            w->setText(Cut(p.Text(QStringLiteral("Caption"))));
            if (auto* wav = dynamic_cast<TWavButton*>(w)) {
                wav->BeginLoading(); // a stored file name is only a label: no file is opened
                wav->SetFileName(Cut(p.Text(QStringLiteral("FileName"))));
                // The sound is taken when it is a non-empty byte array of at most MaxSoundBytes;
                // otherwise it is passed over and the button keeps its caption and file name.
                const QVariant music = p.Get(QStringLiteral("Music"));
                if (music.typeId() == QMetaType::QByteArray && !music.toByteArray().isEmpty()
                    && music.toByteArray().size() <= TWavButton::MaxSoundBytes)
                    wav->SetSound(music.toByteArray());
                // Called after name and sound are both in place, and also when no sound was
                // accepted, so that each BeginLoading has its end.
                wav->Loaded();
            }
        },
        [] { return new TWavButton; }));
}
