/*
 * Holds the rows of three choice boxes and two file filters as constants, so no table is built at
 * run time. Callers get spans over the arrays, valid for the whole run, and turn a row's caption
 * into a string with PartCaption. A row's position and its number are separate things, except in
 * the kinds table, where they agree.
 */
#include "launcher/parttables.h"

#include <array>

namespace {
// Rows need not be in number order: Web-grafieken (2007) precedes Taylor polynomen (2004).
// Changing a number changes what stored items refer to. The array size must match the list: too
// many rows fail to compile, too few leave rows with a null caption at the end.
constexpr std::array<TPartRow, 22> kGraphing = {{
    {"Hoofdmenu", 1000},
    {"Analyse", 2000},
    {"Extra opties", 3000},
    {"Grafieken tekenen", 1001},
    {"Lijn", 1002},
    {"Groeigrafiek", 1003},
    {"Toenamendiagram", 1004},
    {"Formules zoeken", 1005},
    {"Parabool", 1006},
    {"Goniografiek", 1007},
    {"Hellingen", 2001},
    {"Oppervlakten", 2002},
    {"Web-grafieken", 2007},
    {"Taylor polynomen", 2004},
    {"Functies van twee variabelen", 2003},
    {"Rijen", 2014},
    {"Lineair Programmeren", 2005},
    {"Differentiaalvergelijkingen", 2006},
    {"Stelsel differentiaalvergelijkingen", 2015},
    {"Tweede orde differentiaalvergelijking", 2010},
    {"Financiële rekenkunde", 2008},
    {"Complexe functies", 2009},
}};

// Indents put in front of a caption by literal concatenation: five blanks for L2, ten for L3 and
// nine for E9, which serves the rows under Economische toepassingen.
#define L2 "     "
#define L3 "          "
#define E9 "         "
// The tree exists only in the blanks: a row belongs to the nearest row above it with fewer.
// Beslisbomen (nine) falls under Economische toepassingen (five), and that under Bomen (none), so
// moving a row can change its parent. The number 5025 stands on two rows, so a number alone does
// not always identify a row.
constexpr std::array<TPartRow, 79> kStatistics = {{
    {"Hoofdmenu", 0},
    {"Data Analyse", 1000},
    {"Dataplot", 7000},
    {"Kansrekenen", 6000},
    {L2 "Kansverdelingen", 2000},
    {L3 "Binomiale verdeling", 2001},
    {L3 "Normale verdeling", 2002},
    {L3 "Diverse verdelingen", 2003},
    {L3 "Hypergeometrische verdeling", 2005},
    {L3 "Poissonverdeling", 2006},
    {L3 "Centrale Limietstelling", 2007},
    {L2 "Bord van Galton", 6002},
    {L2 "Roosterdiagram", 6003},
    {L2 "Markov en Leslie matrices", 6004},
    {L2 "Slim tellen(Getallen)", 6010},
    {L2 "Slim tellen(letters)", 6011},
    {L2 "Frequentie-raster", 6007},
    {L2 "Bayes", 6015},
    {L2 "Welke verdeling is het?", 6019},
    {"Bomen", 10000},
    {L2 "Regelmatig boomdiagram", 6001},
    {L2 "Vrij boomdiagram", 6005},
    {L2 "Vaasmodel", 6006},
    {L2 "Kruistabel analyseren", 6009},
    {L2 "Kruistabellen vergelijken", 6014},
    {L2 "Economische toepassingen", 13000},
    {E9 "Beslisbomen", 6012},
    {E9 "Spelbomen", 6013},
    {E9 "Cournot duopoly", 5031},
    {E9 "Mixed Strategies", 5030},
    {E9 "Call and put option", 6008},
    {"Simulaties", 5000},
    {L2 "Ballenbak", 5025},
    {L2 "Spinner", 5029},
    {L2 "Random generator", 5015},
    {L2 "Munten", 5001},
    {L2 "Dobbelstenen", 5002},
    {L2 "Toevalsregen", 5017},
    {"Toegepaste simulaties", 4000},
    {L2 "Reserveringen", 5004},
    {L2 "Monopoly", 5007},
    {L2 "Roulette", 5008},
    {L2 "Fruit-automaat", 5009},
    {L2 "Banken", 5013},
    {L2 "Randomized response", 5014},
    {L2 "Roken", 5003},
    {L2 "Snackbar", 5006},
    {L2 "The law of the small numbers", 5025},
    {"Data maken", 11000},
    {L2 "Reactiesnelheid", 5005},
    {L2 "Metronoom", 5020},
    {L2 "De computer voorspelt", 5011},
    {L2 "Ontwerpen enquete", 8002},
    {L2 "Afnemen enquete", 8006},
    {L2 "Ophalen Webdata", 8007},
    {"Steekproeven", 17000},
    {L2 "Ja-Nee populatie", 5016},
    {L2 "Steekproevenverdeling", 2004},
    {L2 "Dansende steekproeven", 5051},
    {L2 "Dansende puntenwolken", 5052},
    {L2 "Regressielijnen", 5010},
    {L2 "Regression to the mean", 5022},
    {L2 "Simulation regression lines", 5026},
    {L2 "Plot residuen", 5027},
    {L2 "ANOVA", 3009},
    {"Enquête", 15000},
    {"Hypothese toetsen", 3000},
    {L2 "Test met twee alternatieven", 3008},
    {L2 "Binomiale toets", 3001},
    {L2 "z-toets", 3002},
    {L2 "Randomisation", 2011},
    {L2 "Bootstrap", 2012},
    {L2 "Betrouwbaarheidsintervallen", 3003},
    {L2 "t-toets", 3005},
    {L2 "Poisson toets", 3006},
    {L2 "Onderscheidend vermogen", 3007},
    {L2 "ANOVA twee factoren", 3010},
    {L2 "Steekproeven uit twee populaties", 2010},
    {L2 "Chi-kwadraat test", 9005},
}};
#undef L2
#undef L3
#undef E9

// Number equals index here, 0 to 13, and MapKindRow relies on Kaart staying at 9. Renumbering
// after an insertion in the middle would change the meaning of stored items.
constexpr std::array<TPartRow, 14> kKinds = {{
    {"Geen", 0},
    {"LADRIX", 1},
    {"Plotmira", 2},
    {"Associaties (starten via file)", 3},
    {"Beeld en geluid", 4},
    {"Extra Programma", 5},
    {"Brivanto", 6},
    {"HALBRUN", 7},
    {"Lessen", 8},
    {"Kaart", 9},
    {"Math4All", 10},
    {"Algebrakit", 11},
    {"Mathunited", 12},
    {"Einde", 13},
}};
} // namespace

std::span<const TPartRow> GraphingParts() { return kGraphing; }
std::span<const TPartRow> StatisticsParts() { return kStatistics; }
std::span<const TPartRow> ProgramKindRows() { return kKinds; }

// Captions such as Financiële rekenkunde hold bytes beyond ASCII, so they must be decoded as
// UTF-8. Leading blanks are kept.
QString PartCaption(const TPartRow& row)
{
    return QString::fromUtf8(row.caption);
}

// Captions and pattern lists alternate, separated by a bar. The literals join without a separator,
// so the bar has to stand at the end of a line. The extern declaration in the header gives these
// constants external linkage; a namespace-scope const would otherwise be local to this source.
const char* const GraphingDocumentFilter =
    "Plotmira bestanden|*.grf;*.dvg;*.src;*.sde;*.2de;*.lp;*.xy;*.cmp;*.disc;*.sample;*.sample2;*.crs|"
    "Plotmira bestanden|*.grf;*.dvg;*.src;*.sde;*.2de;*.lp;*.xy;*.cmp;*.disc|Grafiek(*.grf)|*.grf;*.grp;*.GRX|"
    "Lineair Programmeren(*.lp)|*.lp|Zoek het functie voorschrift(*.src)|*.src|"
    "Functies van twee variabelen(*.xy)|*.xy|Complexe functies(*.cmp)|*.cmp|Discrete analyse*.disc)|*.disc|"
    "Differentiaal Vergelijkingen(*.dvg)|*.dvg|Stelsel Differentiaal vergelijkingen (*.sde)|*.sde|"
    "Tweede orde differentiaalvergelijkingen(*.2de)|*.2de";
const char* const StatisticsDocumentFilter =
    "LADRIX files|*.LDS;*.poll;*.TRE;*.LDF;*.DST;*.SIM;*.TREE,*.dt;*.MRK;*.SPIN;*.BALL;*.prop|LADRIX(*.LDS)|*.LDS|"
    "Kansboom(*.TRE)|*.TRE|Raster(*.LDF)|*.LDF|Verdelingen(*.DST)|*.DST|Enquetes(*.poll)|*.POLL|"
    "Simulatie(*.SIM)|*.SIM|Vrije kansboom(*.TREE)|*.TREE|Markov(*.MRK)|*.MRK|Beslisboom(*.dt)|*.dt|"
    "Spinner(*.SPIN)|*.SPIN|Sampling(*.SAMPLE)|*.SAMPLE|Randomisation(*.ROLL)|*.ROLL|Bootstrap(*.BOOT)|*.BOOT|"
    "Ja-Nee populatie(*.PROP)|*.PROP|Table and tree(*.CRS)|*.CRS";
