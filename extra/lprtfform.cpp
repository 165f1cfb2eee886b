/*
 * Builds a dialog around one report that is held in two forms: the raw RTF bytes and the document
 * parsed from them. SetReport fills both. Saving and the RTF part of the clipboard use the bytes,
 * while the viewer, the plain text and printing use the document. The toolbar buttons reach these
 * actions through small lambdas made in the constructor.
 */
#include "extra/lprtfform.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/lpfile.h"
#include "extra/lpform.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/savefile.h"
#include "plotting/filechooser.h"
#include "plotting/functielijst.h"
#include "plotting/printpreview.h"
#include "richtext/richviewer.h"
#include "richtext/rtfreader.h"

namespace {
constexpr int LpHelpContext = 1100;
}

// The bar is both parent of the button and context of the connection, so both end with the bar.
// The click function receives no checked state; for a checkable button the caller must ask the
// returned button.
QToolButton* AddBarButton(QToolBar* bar, const QString& caption, const QString& hint, std::function<void()> click,
    bool checkable)
{
    auto* b = new QToolButton(bar);
    b->setText(caption);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    QObject::connect(b, &QToolButton::clicked, bar, std::move(click));
    bar->addWidget(b);
    return b;
}

Trtfform::Trtfform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Conclusie"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto add = [bar](const QString& caption, const QString& hint, std::function<void()> click) {
        return AddBarButton(bar, caption, hint, std::move(click));
    };
    add(QStringLiteral("Bewaar"), QStringLiteral("Bewaar bestand"), [this] { SpeedButton15Click(); });
    add(QStringLiteral("Klembord"), QStringLiteral("Klembord"), [this] { BitBtn3Click(); });
    add(QStringLiteral("Printer"), QStringLiteral("Printer"), [this] { BitBtn4Click(); });
    // ShowPicture is looked up at each click, so the owner may set it after construction; while it
    // is empty the button does nothing.
    SpeedButton2 = add(QStringLiteral("Grafisch"), QStringLiteral("Toon oplossing grafisch"), [this] {
        if (ShowPicture)
            ShowPicture();
    });
    add(QStringLiteral("Help"), QStringLiteral("Help"), [] { ShowHelpTopic(LpHelpContext); });
    add(QStringLiteral("Hoofdmenu"), QStringLiteral("Hoofdmenu"), [this] { reject(); });
    layout->addWidget(bar);
    RichEdit1 = new TRichViewer(this);
    RichEdit1->setFont(QFont(QStringLiteral("Arial"), 16));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The viewer gets the address of the member, and SetReport later loads into that same object.
    RichEdit1->SetRichDocument(&Document);
    layout->addWidget(RichEdit1);
}

// The bytes are replaced before the reader runs, so even after a false result ReportBytes, saving
// and copying use the new bytes.
bool Trtfform::SetReport(const QByteArray& rtf)
{
    m_bytes = rtf;
    return LoadRtfDocument(Document, rtf);
}

void Trtfform::SpeedButton15Click()
{
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = QStringLiteral("RTF bestanden|*.rtf");
    request.DefaultExtension = QStringLiteral("RTF");
    request.InitialFolder = DataFolder;
    const TFileDialogReply reply = RunFileDialog(request, this);
    // A cancelled dialog writes nothing. The result of SaveReport can be ignored here because it
    // has already shown its own message.
    if (reply.Accepted)
        SaveReport(WithDefaultExtension(reply.FileName, request.DefaultExtension));
}

bool Trtfform::SaveReport(const QString& fileName)
{
    if (SaveBytesAtomically(fileName, m_bytes))
        return true;
    ShowMessageDialog(GraphFileMessage::SaveFailed + fileName, QString(), mtError, {mbOK});
    return false;
}

void Trtfform::BitBtn3Click()
{
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"), m_bytes);
    mime->setText(Document.toPlainText());
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void Trtfform::BitBtn4Click()
{
    // The job keeps its title; a PDF file is proposed beside the model under a name
    // without the colon.
    QString fileTitle, folder;
    LpPdfProposal(CurrentLpModel.get(), fileTitle, folder);
    const QString title = QString::fromLatin1(LpPrintTitle);
    // Without a printer from the dialog nothing is printed.
    if (const std::unique_ptr<QPrinter> printer = ChoosePrinter(title, this, title, folder))
        PrintRichDocument(Document, printer.get(), true);
}
