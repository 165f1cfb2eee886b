/*
 * Fills, reads and writes a settings profile through one list of keys, VisitKeys, which hands each
 * field to a visitor. Three visitors do the work: one assigns defaults, one reads from an ini file
 * and one writes to it. A profile is spread over two numbered sections, one for general settings
 * and one for axis names and units. The built-in profile starts from the read defaults and then
 * changes a few fields, so a key missing from a file does not always give the built-in value.
 */
#include "formula/profile.h"

#include "formula/globals.h"
#include "formula/inifile.h"
#include "formula/numbertext.h"

namespace {

// Chooses the section of a key: P goes to ProfileSection and A to AxisSection, so profile 2 lies
// in PLOTMIRA_2 and AXIS_2.
enum class Sec { P, A };

// Calls v(section, key, field, readDefault) for every key, in the order the keys
// are written. One list serves reading, writing and the defaults, so they cannot
// drift apart.
template <class Profile, class Visitor>
void VisitKeys(Profile& p, Visitor&& v)
{
    using S = QString;
    // The key strings and their sections are the file format: changing one makes existing files
    // fall back to the default for that field. The type of the field selects the visitor's
    // overload, so a new setting needs one line here, with a default that converts to that type.
    v(Sec::P, "plekbestand", p.plekbestand, S());
    v(Sec::P, "plekbmp", p.plekbmp, S());
    v(Sec::P, "logassen", p.logassen, true);
    v(Sec::P, "printen", p.printen, true);
    v(Sec::P, "calculus", p.calculus, true);
    v(Sec::P, "profielen", p.profielen, true);
    v(Sec::P, "toondydx", p.toondydx, true);
    v(Sec::P, "toenamendiagram", p.toenamendiagram, true);
    v(Sec::P, "shadowprices", p.shadowprices, true);
    v(Sec::P, "startgetal", p.startgetal, S("Beginwaarde"));
    v(Sec::P, "naam", p.naam, S());
    v(Sec::P, "zoek", p.zoek, S("formule.src"));
    v(Sec::P, "bestand", p.bestand, S("begin.grf"));
    v(Sec::P, "hellingsgetal", p.hellingsgetal, QStringLiteral("Richtingscoëfficiënt"));

    static const char* const vbxDefault[5] = {"x", "tijd", "tijd", "aantal", "leeftijd"};
    static const char* const vbyDefault[5] = {"y", "lengte", "afstand", "kosten", "gewicht"};
    static const char* const vbxArabDefault[5] = {"x", "time", "time", "number", "age"};
    static const char* const vbyArabDefault[5] = {"y", "length", "distance", "costs", "weight"};
    // Builds five numbered keys for one array, counting from 1 where the array counts from 0: stem
    // "vbx", suffix "_arab" and index 3 give "vbx4_arab". Without a table of defaults each entry
    // defaults to an empty text. The field must have at least five elements.
    auto names = [&](const char* stem, const char* suffix, auto& field, const char* const* defaults) {
        for (int i = 0; i < 5; ++i) {
            const QByteArray key = QByteArray(stem) + QByteArray::number(i + 1) + suffix;
            // The key's characters live only until the end of this pass, so a visitor may use the
            // pointer during the call but not keep it.
            v(Sec::A, key.constData(), field[i], defaults ? S(defaults[i]) : S());
        }
    };
    names("vbx", "", p.vbx, vbxDefault);
    names("vby", "", p.vby, vbyDefault);
    names("vbxe", "", p.vbxe, nullptr);
    names("vbye", "", p.vbye, nullptr);
    names("vbx", "_arab", p.vbx_arab, vbxArabDefault);
    names("vby", "_arab", p.vby_arab, vbyArabDefault);
    names("vbxe", "_arab", p.vbxe_arab, nullptr);
    names("vbye", "_arab", p.vbye_arab, nullptr);

    v(Sec::P, "trace", p.trace, true);
    v(Sec::A, "xaxis", p.xaxis, S());
    v(Sec::A, "yaxis", p.yaxis, S());
    v(Sec::A, "eenheidx", p.eenheidx, S());
    v(Sec::A, "eenheidy", p.eenheidy, S());
    v(Sec::A, "from", p.from, S());
    v(Sec::A, "to", p.to, S());
    v(Sec::A, "xaxis_arab", p.xaxis_arab, S());
    v(Sec::A, "yaxis_arab", p.yaxis_arab, S());
    // The English units follow the Dutch ones unless given.
    v(Sec::A, "eenheidx_arab", p.eenheidx_arab, S(p.eenheidx));
    // The default is taken from the field at this moment, so both lines have to stay behind those
    // of eenheidx and eenheidy. With eenheidx read as "cm" and no key for the English unit, that
    // one becomes "cm" too; placed earlier, it would get the value from before reading.
    v(Sec::A, "eenheidy_arab", p.eenheidy_arab, S(p.eenheidy));
    v(Sec::P, "bmp_output", p.bmp_output, 0);
    v(Sec::P, "invoertabel", p.invoertabel, 0);
    v(Sec::P, "bewaren_bestanden", p.bewaren_bestanden, true);
    v(Sec::P, "horztabel", p.horztabel, true);
    v(Sec::P, "verttabel", p.verttabel, true);
    v(Sec::P, "krommen", p.krommen, true);
    // Key and field differ in name here; the file knows only "import".
    v(Sec::P, "import", p.importeren, true);
    v(Sec::P, "som", p.som, true);
    v(Sec::P, "verschil", p.verschil, true);
    v(Sec::P, "schuifbalk", p.schuifbalk, true);
    v(Sec::P, "tekenmode", p.tekenmode, true);
    v(Sec::P, "aantalpunten", p.aantalpunten, true);
    v(Sec::P, "traceaan", p.traceaan, true);
    v(Sec::P, "veeldecimalen", p.veeldecimalen, true);
    v(Sec::P, "dock", p.dock, true);
    v(Sec::P, "delta", p.delta, true);
    v(Sec::P, "parameter", p.parameter, 1);
    v(Sec::P, "lantaarnpaal", p.lantaarnpaal, false);
    v(Sec::P, "yis", p.yis, 0);
    v(Sec::P, "shownames", p.shownames, true);
    v(Sec::P, "Lijn", p.Lijn, 2);
    v(Sec::P, "yverplicht", p.yverplicht, false);
    v(Sec::P, "toename", p.toename, true);
    v(Sec::P, "menu_lijn", p.menu_lijn, true);
    v(Sec::P, "menu_kwadraat", p.menu_kwadraat, true);
    v(Sec::P, "menu_toename", p.menu_toename, true);
    v(Sec::P, "menu_helling", p.menu_helling, true);
    v(Sec::P, "menu_gonio", p.menu_gonio, true);
    v(Sec::P, "menu_groei", p.menu_groei, true);
    v(Sec::P, "aanvullen", p.aanvullen, true);
    v(Sec::P, "menu_integreren", p.menu_integreren, true);
    v(Sec::P, "menu_xy", p.menu_xy, true);
    v(Sec::P, "menu_taylor", p.menu_taylor, true);
    v(Sec::P, "menu_dv", p.menu_dv, true);
    v(Sec::P, "menu_lindv", p.menu_lindv, true);
    v(Sec::P, "menu_secdv", p.menu_secdv, true);
    v(Sec::P, "menu_web", p.menu_web, true);
    v(Sec::P, "menu_finance", p.menu_finance, true);
    v(Sec::P, "menu_complex", p.menu_complex, true);
    v(Sec::P, "menu_plus", p.menu_plus, true);
    v(Sec::P, "menu_discreet", p.menu_discreet, true);
    v(Sec::P, "menu_lp", p.menu_lp, true);
    v(Sec::P, "dikteassen", p.dikteassen, 1);
    v(Sec::P, "diktegrafiek", p.diktegrafiek, 1);
    v(Sec::P, "eigenformules", p.eigenformules, true);
    v(Sec::P, "specialefuncties", p.specialefuncties, false);
    v(Sec::P, "aantalpogingen", p.aantalpogingen, 30);
    v(Sec::P, "tabellen_omzetten", p.tabellen_omzetten, true);
    v(Sec::P, "tabellen_fitten", p.tabellen_fitten, true);
    v(Sec::P, "stoppen", p.stoppen, true);
    v(Sec::P, "website", p.website, S("https://plotmira.example/"));
    v(Sec::P, "toonzoek", p.toonzoek, false);
    // Defaults chosen so that the two start points stay (2, 2) and (3, 3).
    v(Sec::P, "lijn_x1", p.lijn_x1, 2);
    v(Sec::P, "lijn_y1", p.lijn_y1, 2);
    v(Sec::P, "lijn_x2", p.lijn_x2, 3);
    v(Sec::P, "lijn_y2", p.lijn_y2, 3);
    v(Sec::P, "set_constant_groei", p.set_constant_groei, 2.0);
    v(Sec::P, "set_toename_groei", p.set_toename_groei, 1.2);
    v(Sec::P, "set_groei_naamxas", p.set_groei_naamxas, S("t"));
    v(Sec::P, "set_groei_naamyas", p.set_groei_naamyas, S("h"));
    v(Sec::P, "set_groei_eenhedenx", p.set_groei_eenhedenx, S());
    v(Sec::P, "set_groei_eenhedeny", p.set_groei_eenhedeny, S());
    v(Sec::P, "set_groei_van", p.set_groei_van, S("-0.5"));
    v(Sec::P, "set_groei_tot", p.set_groei_tot, S("5"));
    v(Sec::P, "random_dv", p.random_dv, false);
    v(Sec::P, "hindic", p.hindic, true);
    v(Sec::P, "left_to_right", p.left_to_right, false);
    v(Sec::P, "negative_right", p.negative_right, true);
    v(Sec::P, "pre_formula_right", p.pre_formula_right, true);
}

// Ignores section and key and assigns the default, converted to the field's type where they
// differ.
struct SetDefaults {
    template <class T, class D>
    void operator()(Sec, const char*, T& field, const D& readDefault) const { field = readDefault; }
};

// Reads each field from the ini file and passes the list's default along for a key that is not
// there. The fields bind as non-const references, so only the overload of exactly the field's type
// fits; a bool cannot end up in the int version. The section names are made once, and the ini file
// is only referred to and must outlive the visit.
struct ReadKeys {
    const TIniFile& ini;
    QString p, a;
    const QString& sec(Sec s) const { return s == Sec::P ? p : a; }
    void operator()(Sec s, const char* key, QString& f, const QString& d) const
    {
        f = ini.ReadString(sec(s), QLatin1String(key), d);
    }
    void operator()(Sec s, const char* key, bool& f, bool d) const { f = ini.ReadBool(sec(s), QLatin1String(key), d); }
    void operator()(Sec s, const char* key, int& f, int d) const { f = ini.ReadInteger(sec(s), QLatin1String(key), d); }
    void operator()(Sec s, const char* key, double& f, double d) const
    {
        f = ReadIniFloat(ini, sec(s), QLatin1String(key), d);
    }
};

// The general float text with the locale's separator; more digits only when
// fifteen would not read back as the same double.
QString DoubleText(double x)
{
    QString text = GeneralText(x);
    Extended back = 0;
    QString message;
    // The text is read back with the program's own reader, and the result is narrowed to double
    // before comparing, since the reader works in Extended. 1.2 comes back equal and keeps its
    // short form.
    if (TextToValue(text, back, message) && static_cast<double>(back) == x)
        return text;
    // Seventeen significant digits identify every finite double: 0.1+0.2 would shorten to 0.3,
    // which is another value, so 0.30000000000000004 is written. QString::number writes a point
    // whatever the locale, hence the replacement.
    text = QString::number(x, 'g', 17);
    return text.replace(QLatin1Char('.'), DecimalSeparator());
}

// An ini value is one line: a line break in a field would start new keys.
QString OneLine(const QString& s)
{
    QString out = s;
    // Each character becomes its own blank, so a Windows line break turns into two. Reading does
    // not undo this.
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// Writes each field even when it equals its default, which it ignores. A saved profile therefore
// keeps its values if a default in the list changes later. The parameters are const references
// because SaveToIni visits a const profile.
struct WriteKeys {
    TIniFile& ini;
    QString p, a;
    const QString& sec(Sec s) const { return s == Sec::P ? p : a; }
    void operator()(Sec s, const char* key, const QString& f, const QString&) const
    {
        ini.WriteString(sec(s), QLatin1String(key), OneLine(f));
    }
    void operator()(Sec s, const char* key, const bool& f, bool) const { ini.WriteBool(sec(s), QLatin1String(key), f); }
    void operator()(Sec s, const char* key, const int& f, int) const { ini.WriteInteger(sec(s), QLatin1String(key), f); }
    void operator()(Sec s, const char* key, const double& f, double) const
    {
        ini.WriteString(sec(s), QLatin1String(key), DoubleText(f));
    }
};

} // namespace

// Gives the state that stands for an ini file without keys. The tag keeps this constructor apart
// from the public default, which differs in some fields.
tinstelobject::tinstelobject(ReadDefaultsTag)
{
    VisitKeys(*this, SetDefaults{});
}

// Delegates first, so every listed field has a value before the exceptions below are applied.
// Moving one of these values into VisitKeys would also change what a file without that key gives.
tinstelobject::tinstelobject() : tinstelobject(ReadDefaultsTag{})
{
    // Where the built-in profile differs from the read defaults.
    naam = QStringLiteral("<Naam>");
    zoek.clear();
    // Index 3 is the fourth pair, stored under "vbx4_arab" and "vby4_arab"; the list has "number"
    // and "costs" there.
    vbx_arab[3] = QStringLiteral("Number");
    vby_arab[3] = QStringLiteral("cost");
    eenheidx_arab.clear();
    eenheidy_arab.clear();
    lantaarnpaal = true;
}

QString tinstelobject::ProfileSection(int number)
{
    return QStringLiteral("PLOTMIRA_") + QString::number(number);
}

QString tinstelobject::AxisSection(int number)
{
    return QStringLiteral("AXIS_") + QString::number(number);
}

tinstelobject tinstelobject::CreateFromIni(const TIniFile& ini, int number)
{
    // Starts from the read defaults and not from the built-in profile: a section without a name
    // has to give an empty naam, not "<Naam>".
    tinstelobject p{ReadDefaultsTag{}};
    VisitKeys(p, ReadKeys{ini, ProfileSection(number), AxisSection(number)});
    return p;
}

void tinstelobject::SaveToIni(TIniFile& ini, int number) const
{
    const QString p = ProfileSection(number);
    // The same list as for reading, so what is written here is found again under the same section
    // and key by CreateFromIni with the same number.
    VisitKeys(*this, WriteKeys{ini, p, AxisSection(number)});
    // This note is no field and is not in the key list, so reading a profile ignores it. It also
    // bypasses OneLine and keeps its line breaks; its lines hold no "=" sign, and new wording
    // should not bring one in.
    ini.WriteString(p, QStringLiteral("set_assen"), ProfileNoteText());
}

QString ProfileNoteText()
{
    return QStringLiteral("\r\nHier kunnen een of meer voorkeuzenamen gewijzigd worden."
                          "\r\nEenheden zijn optioneel. Klik op de naam die gewijzigd moet worden en typ er overheen."
                          "\r\nEr kunnen geen buttons worden toegevoegd.");
}
