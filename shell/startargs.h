#pragma once
// The start-up arguments of the graphing program: the command line (or the lines of
// a ".tqgrf" parameter file), the documents it names, the switches, the start code,
// and what is loaded before the first window opens.
#include <QSize>
#include <QString>
#include <QStringList>

#include "formula/globals.h"

struct TStartEnvironment {
    QString programPath; // the program's full file name
    QSize screen;        // the current screen, for the window-place switches
};

// Whole number with optional leading blanks and sign, decimal digits, nothing after.
bool ParseWholeNumber(const QString& text, int& value);
// The launcher's numbering of topics mapped to the program's start codes.
int TranslateStartCode(int code);
// Numbers separated by any non-digits; 0 and numbers above 255 are not added.
TButtonSet ParseByteSet(const QString& text);
// Extension in lower case from the last "." after the last folder separator
// ("\", "/" or ":"); empty when there is none.
QString ArgumentExtension(const QString& argument);
// Everything up to and including the last folder separator.
QString ArgumentFolder(const QString& argument);

// Lines of a parameter file: CR LF, LF or CR end a line; lines are not trimmed.
// Text in UTF-8 (with or without a byte-order mark) or else Windows-1252; at most
// the first MiB is read.
QStringList ReadParameterFile(const QString& fileName);
QStringList ParameterFileLines(const QByteArray& bytes);
// The arguments to process: the command line, or the lines of its first existing
// ".tqgrf" file, which replace all of it.
QStringList GatherStartArguments(const QStringList& commandLine);

// Sets the settings file name and the start values of the shell's globals, gathers
// the arguments into StartArguments and processes them.
void CollectStartArguments(const QStringList& commandLine, const TStartEnvironment& env);
// Processes the arguments in order, then loads the profiles, the start graph
// document and the exercise list. Never throws: a loader that fails leaves its
// document at its defaults.
void ProcessStartArguments(const QStringList& arguments, bool& searchListGiven, const TStartEnvironment& env);
