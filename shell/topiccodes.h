#pragma once
// The integer codes of the menus and topics. The tile menu returns them, the start
// argument carries them and the dispatcher opens the window of a topic code.
using TTopicCode = int;

inline constexpr TTopicCode tcTitleScreen = -2;   // tile menu mode: title screen
inline constexpr TTopicCode tcQuit = -1;          // menu result: quit; menu mode: profile chooser
inline constexpr TTopicCode tcMainMenu = 0;       // menu mode: main menu
inline constexpr TTopicCode tcProfileBase = 1000; // main menu without title; profile n is 1000 + n
inline constexpr TTopicCode tcGraphs = 1001;
inline constexpr TTopicCode tcLine = 1002;
inline constexpr TTopicCode tcGrowth = 1003;
inline constexpr TTopicCode tcIncrease = 1004;
inline constexpr TTopicCode tcFindFormula = 1005;
inline constexpr TTopicCode tcParabola = 1006;
inline constexpr TTopicCode tcTrig = 1007;
inline constexpr TTopicCode tcSlopesAlt = 1008;
inline constexpr TTopicCode tcAnalysisMenu = 2000;
inline constexpr TTopicCode tcSlopes = 2001;
inline constexpr TTopicCode tcAreas = 2002;
inline constexpr TTopicCode tcWebGraphs = 2003;
inline constexpr TTopicCode tcTaylor = 2004;
inline constexpr TTopicCode tcTwoVariables = 2005;
inline constexpr TTopicCode tcLinearProgramming = 2006;
inline constexpr TTopicCode tcDiffEq = 2008;
inline constexpr TTopicCode tcSecondOrderDiffEq = 2010;
inline constexpr TTopicCode tcFinance = 2011;
inline constexpr TTopicCode tcComplex = 2012;
inline constexpr TTopicCode tcSequences = 2014;
inline constexpr TTopicCode tcDiffEqSystem = 2015;
inline constexpr TTopicCode tcExtraMenu = 3000;

// Codes of the tile menu's bottom buttons: button k is 100 + k.
inline constexpr int bcInfo = 101, bcHelp = 102, bcProfile = 103, bcMenu = 104, bcStop = 105;
