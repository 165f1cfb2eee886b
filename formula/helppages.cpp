/*
 * Turns a help context number into a page address and opens it in the browser. ShowHelpTopic asks
 * HelpTopicAddress, which looks the number up in a fixed table and puts the page name behind the
 * base address. That base is the built-in one until SetHelpBase has accepted another.
 */
#include "formula/helppages.h"

#include <QUrl>

#include "formula/dialogs.h"
#include "formula/platform.h"

// Searched from top to bottom, so the rows need no numeric order, but a context number must be
// unique to be found. The size 33 is also in the header; with fewer rows the rest would be zeroed
// and match context 0.
const thelprecord HelpTopics[33] = {
    {100, "welkom"}, {6, "asinstel"}, {1200, "complex"}, {225, "differentiaalvergelijkingen"},
    {1300, "discreteanalyse"}, {1000, "finance"}, {3, "formulenew"}, {13, "formuleszoeken"},
    {20, "fuformzoek"}, {600, "futweevar"}, {12, "goniograf"}, {1, "grafieken"},
    {11, "groeigraf"}, {360, "hellingen"}, {16, "instelling"},
    {415, "invoerenvaneendifferentiaalvergelijking"}, {4, "krommenew"}, {8, "lijn"},
    {1100, "linprog"}, {5, "opgassen"}, {530, "oppervlaktefunctie"}, {615, "oppervlakten"},
    {9, "parabool"}, {15, "printen"}, {805, "sdv"}, {520, "tabelfit"}, {2, "tabelnew"},
    {510, "tabelomzet"}, {800, "taylor"}, {10, "toenamen"}, {810, "tweedv"},
    {700, "webgrafiek"}, {14, "zoekopgtxt"},
};

namespace {
// Empty means that the default base applies. SetHelpBase refuses an empty address, so going back
// means passing DefaultHelpBase().
QString g_helpBase;
} // namespace

QString DefaultHelpBase()
{
    return QStringLiteral("https://www.plotmira.nl/htmlQXned/");
}

QString HelpBase()
{
    return g_helpBase.isEmpty() ? DefaultHelpBase() : g_helpBase;
}

bool SetHelpBase(const QString& address)
{
    // The address goes to the desktop's "open": only web addresses, so that a
    // setting can never make help start a program or open a local file.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A query or fragment is refused because HelpTopicAddress appends its own "?" part. On refusal
    // the current base stays.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    QString base = url.toString();
    // Without the slash a base ending in "help" would give "helpindex.html".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    g_helpBase = base;
    return true;
}

QString HelpTopicAddress(int helpContext)
{
    for (const thelprecord& row : HelpTopics) {
        // Context 8, for example, gives the base followed by "index.html?lijn.htm".
        if (row.context == helpContext)
            return HelpBase() + QStringLiteral("index.html?") + QLatin1String(row.page) + QStringLiteral(".htm");
    }
    return {};
}

void ShowHelpTopic(int helpContext)
{
    const QString address = HelpTopicAddress(helpContext);
    // The order matters: an unknown context ends here before the desktop is asked to open
    // anything.
    if (address.isEmpty() || Platform().OpenUrl(QUrl(address)))
        return;
    // Without a browser nothing would happen at all: say where the page is.
    ShowMessageDialog(QStringLiteral("De helppagina kan niet worden geopend, omdat er geen browser gevonden is.\r"
                                     "Open deze pagina in een browser:\r")
            + address,
        QString(), mtInformation, {mbOK});
}
