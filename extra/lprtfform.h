#pragma once
// The report window "Conclusie": shows the RTF of a solved linear programme through
// our own reader, saves its exact bytes, copies them (with the plain text beside)
// and prints them.
#include <functional>

#include <QByteArray>
#include <QDialog>

#include "richtext/richdocument.h"

class TRichViewer;
class QToolBar;
class QToolButton;

// A button with a caption and a hint on a bar of the linear-programming windows.
QToolButton* AddBarButton(QToolBar* bar, const QString& caption, const QString& hint, std::function<void()> click,
    bool checkable = false);

class Trtfform : public QDialog {
    Q_OBJECT
public:
    explicit Trtfform(QWidget* parent = nullptr);

    // The report's RTF; false when our reader refuses it (then nothing is shown).
    bool SetReport(const QByteArray& rtf);
    const QByteArray& ReportBytes() const { return m_bytes; }

    // "Bewaar bestand": the save dialog, then the bytes; a failure is reported.
    void SpeedButton15Click();
    // Writes the bytes atomically; false after the message when that fails.
    bool SaveReport(const QString& fileName);
    // "Klembord": the RTF as "text/rtf" and the plain text.
    void BitBtn3Click();
    // "Printer": the print dialog, then the document under "Plotmira:  Lineair programmeren".
    void BitBtn4Click();

    TRichDocument Document;
    TRichViewer* RichEdit1 = nullptr;
    QToolButton* SpeedButton2 = nullptr; // "Toon oplossing grafisch"
    std::function<void()> ShowPicture;    // what that button does

private:
    QByteArray m_bytes;
};

inline constexpr const char* LpPrintTitle = "Plotmira:  Lineair programmeren";
