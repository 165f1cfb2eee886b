#pragma once
// The open and save dialogs of the windows and topics, with a seam through which
// tests answer them without showing anything (as the message dialogs have theirs).
// Always Qt's own dialog, never the desktop's, so it speaks Dutch with the rest.
#include <functional>

#include <QString>

class QWidget;

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    QString Filter;           // "caption|patterns|caption|patterns", patterns split by ";"
    QString DefaultExtension; // without the dot; added to a typed name without one
    QString InitialFolder;
    QString FileName;         // the name the dialog starts with
    bool MustExist = false;   // open: only existing files can be chosen
};

struct TFileDialogReply {
    bool Accepted = false;
    QString FileName;
    int FilterIndex = 1; // the filter chosen, counted from 1
};

using TFileDialogAnswerer = std::function<TFileDialogReply(const TFileDialogRequest&)>;

// Installs an answerer (an empty one restores the real dialogs); returns the previous.
TFileDialogAnswerer SetFileDialogAnswerer(TFileDialogAnswerer answerer);

// Runs the dialog (or the answerer) and gives the user's choice.
TFileDialogReply RunFileDialog(const TFileDialogRequest& request, QWidget* parent = nullptr);

// fileName with "." + extension put on when the file's own name (not its folder)
// has no extension, as a name typed without one gets the chosen type's.
QString WithDefaultExtension(const QString& fileName, const QString& extension);

// The filter as the platform's dialog reads it: "Grafiek bestanden(*.grf)|*.grf;*.grp"
// gives "Grafiek bestanden(*.grf) (*.grf *.grp)".
QStringList QtFileFilters(const QString& filter);
