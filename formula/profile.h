#pragma once
// One settings profile: what a teacher sets up for a class (visible topics and
// features, start names and units of the axes, start files, defaults of the
// topics). Profile n lives in the ini sections "PLOTMIRA_<n>" and "AXIS_<n>";
// the fields carry the names of their ini keys.
#include <array>

#include <QString>

class TIniFile;

class tinstelobject {
public:
    // The built-in default profile (no ini file at all).
    tinstelobject();
    // Every key of profile `number` read from `ini`, missing keys taking their read
    // defaults. Keys match whatever their case.
    static tinstelobject CreateFromIni(const TIniFile& ini, int number);
    void SaveToIni(TIniFile& ini, int number) const;
    tinstelobject(const tinstelobject&) = default; // CreateCopy
    tinstelobject& operator=(const tinstelobject&) = default;

    bool operator==(const tinstelobject&) const = default;

    static QString ProfileSection(int number); // "PLOTMIRA_<n>"
    static QString AxisSection(int number);    // "AXIS_<n>"

    using Names = std::array<QString, 5>; // keys "<name>1" .. "<name>5"

    // Fields in their declared order; the comment gives the key where it differs.
    QString plekbestand;   // folder for the pupil's own files
    QString plekbmp;
    bool logassen;
    bool printen;
    bool calculus;
    bool profielen;
    bool toondydx;
    bool toenamendiagram;
    bool shadowprices;
    QString startgetal;
    QString naam;
    QString zoek;          // exercise list loaded at start
    QString bestand;       // graph document loaded at start
    QString hellingsgetal;
    Names vbx, vby;        // example axis names
    Names vbxe, vbye;      // their units
    Names vbx_arab, vby_arab, vbxe_arab, vbye_arab; // keys "vbx1_arab" ...
    bool trace;
    QString xaxis, yaxis;
    QString eenheidx, eenheidy;
    QString from, to;
    QString xaxis_arab, yaxis_arab;
    QString eenheidx_arab, eenheidy_arab;
    int bmp_output;
    int invoertabel;
    bool bewaren_bestanden;
    bool horztabel, verttabel;
    bool krommen;
    bool importeren;       // key "import"
    bool som, verschil;
    bool schuifbalk;
    bool tekenmode;
    bool aantalpunten;
    bool traceaan;
    bool veeldecimalen;
    bool dock;
    bool delta;
    int parameter;
    bool lantaarnpaal;
    int yis;
    bool shownames;
    int Lijn;              // grid of new axes: 0 none, 1 dots, 2 lines
    bool yverplicht;
    bool toename;
    bool menu_lijn, menu_kwadraat;
    bool menu_toename, menu_helling;
    bool menu_gonio, menu_groei;
    bool aanvullen;
    bool menu_integreren;
    bool menu_xy;
    bool menu_taylor;
    bool menu_dv, menu_lindv, menu_secdv;
    bool menu_web;
    bool menu_finance;
    bool menu_complex;
    bool menu_plus;
    bool menu_discreet;
    bool menu_lp;
    int dikteassen, diktegrafiek;
    bool eigenformules;
    bool specialefuncties;
    int aantalpogingen;
    bool tabellen_omzetten, tabellen_fitten;
    bool stoppen;
    QString website;
    bool toonzoek;
    // Start points of the line topic: (lijn_x1, lijn_y1) and (lijn_x2, lijn_y2).
    int lijn_x1, lijn_y1;
    int lijn_x2, lijn_y2;
    double set_constant_groei;
    double set_toename_groei;
    QString set_groei_naamxas, set_groei_naamyas;
    QString set_groei_eenhedenx, set_groei_eenhedeny;
    QString set_groei_van, set_groei_tot;
    bool random_dv;
    bool hindic;
    bool left_to_right;
    bool negative_right, pre_formula_right;

private:
    struct ReadDefaultsTag {};
    explicit tinstelobject(ReadDefaultsTag);
};

// The fixed note written under the key "set_assen" for teachers who edit the file.
QString ProfileNoteText();
