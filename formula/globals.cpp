/*
 * Holds the program-wide variables and brings them to their start values. InitProgramGlobals makes
 * the formula font, runs the registered name-table hook, resets settings, file names and table
 * values, and fills the powers of ten, so the hook has to be registered before that call. The
 * decimal separator sits behind a getter and a setter, which lets an injected character take the
 * place of the locale's.
 */
#include "formula/globals.h"

#include <charconv>
#include <string>

#include <QFont>
#include <QLocale>

// Holds no usable powers until FillPowersOfTen has run, which is the last step of
// InitProgramGlobals; the name-table hook runs before it.
Extended PowersOfTenTable[81];

tinstelobject* CurrentProfile = nullptr;
QString SettingsFileName;
QString EditorSettingsFileName;
QString DataFolder;
QString DocumentFolder;
QString CaptionPrefix;
int LoadedFileVersion = 0;
quint8 HeaderByte = 0;
bool SavingAllowed = true;
int LetterSizeOffset = 0;
QString FirstOrderFileName, SecondOrderFileName, SystemFileName, SequenceFileName;
int StepDecimals = 2;
QString TableStartText, TableStepText, CurveTableStartText, CurveTableStepText;
Extended TableStartValue = NoValue, TableStepValue = NoValue, CurveTableStartValue = NoValue,
         CurveTableStepValue = NoValue;
QChar StartDecimalSeparator = QLatin1Char('.');
TButtonSet ToolbarButtonSet;
int WindowFrameTop = 20, WindowFrameLeft = 4;
QString PupilName;
int PrinterPixelsPerCmX = 0, PrinterPixelsPerCmY = 0;

QStringList* StartArguments = nullptr;
int StartTopicCode = -1;
int MenuResult = 0;
bool DockTopicForms = false;
bool ShowWindowInfo = false;
int ScreenWidthAtStart = 0;
bool SearchListGiven = false;
std::unique_ptr<QFont> MainSymbolFont;
QPixmap* MenuBitmap = nullptr;

// A pointer, not a plain QFont, because a QFont needs the application object, which does not exist
// yet while globals are constructed.
std::unique_ptr<QFont> SymbolFont;
bool ManyDecimals = false;
bool DirectPowerMode = false;

namespace {
QChar g_decimalSeparator;
// Tells whether g_decimalSeparator counts; until then the locale decides.
bool g_separatorSet = false;
TInitHook g_nameTableHook = nullptr;
} // namespace

TButtonSet DefaultToolbarButtons()
{
    TButtonSet set;
    for (int i = 1; i <= 23; ++i)
        set.set(i);
    return set;
}

void FillPowersOfTen()
{
    // Each power read from its decimal text, so every entry is the correctly rounded
    // extended value (repeated multiplication drifts above 1e27 and below 1).
    for (int k = -40; k <= 40; ++k) {
        // For k = -40 the text is "1e-40" and lands in slot 0; k = 0 goes to slot 40 and k = 3 to
        // slot 43, the offset that PowerOfTen adds again.
        const std::string text = "1e" + std::to_string(k);
        long double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        PowersOfTenTable[k + 40] = v;
    }
}

QChar DecimalSeparator()
{
    // The locale is asked anew on each call until a separator is injected. An injected one stays
    // in force, also across InitProgramGlobals.
    if (!g_separatorSet)
        return QLocale().decimalPoint().at(0);
    return g_decimalSeparator;
}

void SetDecimalSeparator(QChar separator)
{
    g_decimalSeparator = separator;
    g_separatorSet = true;
}

void SetNameTableInitHook(TInitHook hook)
{
    g_nameTableHook = hook;
}

void InitProgramGlobals()
{
    // 1. Formula font.
    if (!SymbolFont)
        SymbolFont = std::make_unique<QFont>(QStringLiteral("Symbol"));
    ManyDecimals = false;
    DirectPowerMode = false;
    // 2. Function-name table.
    if (g_nameTableHook)
        g_nameTableHook();
    // 3. This module.
    HeaderByte = 0;
    SavingAllowed = true;
    DataFolder.clear();
    DocumentFolder.clear();
    CaptionPrefix.clear();
    SettingsFileName.clear();
    EditorSettingsFileName.clear();
    FirstOrderFileName.clear();
    SecondOrderFileName.clear();
    SystemFileName.clear();
    SequenceFileName.clear();
    TableStartText.clear();
    TableStepText.clear();
    CurveTableStartText.clear();
    CurveTableStepText.clear();
    PupilName.clear();
    StepDecimals = 2;
    LetterSizeOffset = 0;
    LoadedFileVersion = 0;
    // The number values are reset together with their texts above, so that the two agree after a
    // restart.
    TableStartValue = TableStepValue = CurveTableStartValue = CurveTableStepValue = NoValue;
    ToolbarButtonSet = DefaultToolbarButtons();
    // A copy of the separator in force at this moment; a later SetDecimalSeparator leaves it as it
    // is.
    StartDecimalSeparator = DecimalSeparator();
    // 4. Downloads: their network thread starts at the first download.
    // 5. Powers of ten.
    FillPowersOfTen();
}

// Releases the font explicitly instead of leaving it to static destruction, when the application
// object may be gone. InitProgramGlobals makes a new font if it is called afterwards.
void FinalizeProgramGlobals()
{
    DataFolder.clear();
    DocumentFolder.clear();
    SymbolFont.reset();
}
