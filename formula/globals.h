#pragma once
// Program-wide constants and state of the graphing program. Everything runs on the
// window thread; the start values are set by InitProgramGlobals, in one place.
#include <bitset>
#include <memory>

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>

#include "formula/extended.h"
#include "formula/painting.h"

class QPixmap;
class tinstelobject;

// Constants.
inline constexpr int FileVersion = 30;
inline constexpr int DigitCount = 7;
inline constexpr Extended PrinterCmDivisor = 2.514L; // not 2.54: the printing layout relies on it
inline constexpr TColor AreaColour = clBlue;
inline constexpr TColor CurveColours[17] = {0, // index 0 unused: the colours count from 1
    clBlue, clTeal, clGreen, clBlack, clGray, clFuchsia, clNavy, clMaroon,
    clLime, clOlive, clPurple, clSilver, clAqua, clYellow, clRed, clBlack};
using TButtonSet = std::bitset<256>;
TButtonSet DefaultToolbarButtons(); // the numbers 1 to 23

// Powers of ten 1e-40 .. 1e40, index k gives 10^k.
extern Extended PowersOfTenTable[81];
inline Extended PowerOfTen(int k) { return PowersOfTenTable[k + 40]; }
void FillPowersOfTen();

// Default texts of variable names, labels and bound texts.
namespace DefaultText {
inline const QString X = QStringLiteral("x"), Y = QStringLiteral("y"), Z = QStringLiteral("z"),
    T = QStringLiteral("t"), H = QStringLiteral("h"), D = QStringLiteral("d"), N = QStringLiteral("n"),
    U = QStringLiteral("u"), V = QStringLiteral("v"), W = QStringLiteral("w"), Dt = QStringLiteral("dt"),
    Dx = QStringLiteral("dx"), Dy = QStringLiteral("dy"), F = QStringLiteral("f"),
    Ft = QStringLiteral("f(t)"), Fx = QStringLiteral("f(x)"), Open = QStringLiteral("("),
    Close = QStringLiteral(")"), MinHalf = QStringLiteral("-0.5"), Min5 = QStringLiteral("-5"),
    Min10 = QStringLiteral("-10"), Min1 = QStringLiteral("-1"), Min4 = QStringLiteral("-4"),
    Min1Half = QStringLiteral("-1.5");
}

// State.
extern tinstelobject* CurrentProfile;
extern QString SettingsFileName;
extern QString EditorSettingsFileName;
extern QString DataFolder;
extern QString DocumentFolder;
extern QString CaptionPrefix;
extern int LoadedFileVersion;
extern quint8 HeaderByte;
extern bool SavingAllowed; // documents may be saved; true from start-up
extern int LetterSizeOffset;
extern QString FirstOrderFileName, SecondOrderFileName, SystemFileName, SequenceFileName;
extern int StepDecimals;
extern QString TableStartText, TableStepText, CurveTableStartText, CurveTableStepText;
extern Extended TableStartValue, TableStepValue, CurveTableStartValue, CurveTableStepValue;
extern QChar StartDecimalSeparator;
extern TButtonSet ToolbarButtonSet;
extern int WindowFrameTop, WindowFrameLeft;
extern QString PupilName;
extern int PrinterPixelsPerCmX, PrinterPixelsPerCmY;

// Start-up and menu state of the shell.
extern QStringList* StartArguments;
extern int StartTopicCode;
extern int MenuResult;
extern bool DockTopicForms;
extern bool ShowWindowInfo;
extern int ScreenWidthAtStart;
extern bool SearchListGiven;
extern std::unique_ptr<QFont> MainSymbolFont;
extern QPixmap* MenuBitmap;

// Formula-font module.
extern std::unique_ptr<QFont> SymbolFont;
extern bool ManyDecimals;
extern bool DirectPowerMode;

// The decimal separator of the locale; tests inject one.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// Hooks run by InitProgramGlobals at their place in the start order (the function-name
// table registers itself here, so this module needs no knowledge of it).
using TInitHook = void (*)();
void SetNameTableInitHook(TInitHook hook);

// Sets every start value in order: formula font, name table, this module, downloads,
// powers of ten. Safe to call again (tests do).
void InitProgramGlobals();
void FinalizeProgramGlobals();
