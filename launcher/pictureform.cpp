// The picture editor and the loading of a plan's pictures.
#include "launcher/pictureform.h"

#include <cmath>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "launcher/fileedit.h"
#include "richtext/richdocument.h"

void TPlanPicture::Clear()
{
    Bmp.reset();
    Jpeg.reset();
}

// jpeg may be null. The JPEG object is duplicated, so the copy and the plan do not share one.
TPlanPicture TPlanPicture::CopyOf(const std::optional<QByteArray>& bmp, const tjpegplaatje* jpeg)
{
    TPlanPicture p;
    p.Bmp = bmp;
    if (jpeg)
        p.Jpeg = std::make_unique<tjpegplaatje>(*jpeg);
    return p;
}

// Both targets are overwritten, also by an empty side, so a plan that held a JPEG and gets a
// bitmap ends with the bitmap alone.
void TPlanPicture::CopyTo(std::optional<QByteArray>& bmp, std::unique_ptr<tjpegplaatje>& jpeg) const
{
    bmp = Bmp;
    jpeg = Jpeg ? std::make_unique<tjpegplaatje>(*Jpeg) : nullptr;
}

QPixmap TPlanPicture::Pixmap() const
{
    // Bytes that do not decode give a null pixmap as well, so a null result does not prove the
    // picture empty.
    QImage image;
    if (Bmp)
        image = DecodeRichImage(*Bmp);
    else if (Jpeg)
        image = DecodeRichImage(Jpeg->Bytes);
    return QPixmap::fromImage(image);
}

namespace {

// The kind the bytes really are, by their content.
QByteArray FormatOf(const QByteArray& bytes)
{
    // Empty or unrecognised bytes give an empty format, which fits neither kind.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer).toLower();
}

} // namespace

bool PlanPictureFits(const QByteArray& bytes, bool asBitmap)
{
    const QByteArray format = FormatOf(bytes);
    // The full decode runs only when the format matches. A PNG renamed to .jpg reports png and is
    // refused here.
    const bool fits = asBitmap ? format == "bmp" && IsPlanBitmap(bytes) : format == "jpeg";
    return fits && !DecodeRichImage(bytes).isNull();
}

bool LoadPlanPicture(const QString& path, TPlanPicture& picture)
{
    const bool asBitmap = QFileInfo(path).suffix().toUpper() == QLatin1String("BMP");
    QByteArray bytes;
    QFile file(path);
    // A file that cannot be opened or is too large leaves bytes empty and so fails the check below
    // with the same message. The size is compared first so that a huge file is not read into
    // memory.
    if (file.open(QIODevice::ReadOnly) && file.size() <= TRichLimits::MaxImageBytes)
        bytes = file.readAll();
    if (!PlanPictureFits(bytes, asBitmap)) {
        ShowMessageDialog(QString::fromUtf8(NoPictureMessage), QString(), mtWarning, {mbOK});
        return false;
    }
    // Clearing only after the check keeps the old picture on failure; clearing both sides keeps at
    // most one set.
    picture.Clear();
    if (asBitmap)
        picture.Bmp = bytes;
    else
        picture.Jpeg = std::make_unique<tjpegplaatje>(tjpegplaatje{bytes});
    return true;
}

TPictureFit FitPicture(QSize picture, QSize panel)
{
    TPictureFit fit;
    const int w = picture.width(), h = picture.height();
    const int pw = panel.width(), ph = panel.height();
    // Both sides must be strictly smaller. In a 289 by 305 panel a 100 by 100 picture gets its box
    // at (94, 102), while one exactly as wide as the panel is fitted below.
    if (w < pw && h < ph) {
        fit.box = QRect((pw - w) / 2, (ph - h) / 2, w, h);
        return fit;
    }
    fit.stretched = true;
    // The side with the larger ratio to the panel sets the scale. For 578 by 305 in 289 by 305 the
    // ratios are 2 and 1, so the width is filled; the height 152.5 becomes 152 and the box starts
    // at y 76.
    if (double(w) / pw > double(h) / ph) {
        const int height = int(std::nearbyint(double(h) * pw / w)); // halves to even
        fit.box = QRect(0, (ph - height) / 2, pw, height);
    } else {
        // Equal ratios come here too. For 289 by 610 in the same panel the width 144.5 becomes 144
        // and the box starts at x 72.
        const int width = int(std::nearbyint(double(w) * ph / h));
        fit.box = QRect((pw - width) / 2, 0, width, ph);
    }
    return fit;
}

namespace {

class TPictureBox : public QWidget {
public:
    TPictureBox(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), pixmap_(pixmap) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Stretches to the whole widget, so the proportions are right only because the geometry
        // comes from FitPicture.
        if (!pixmap_.isNull())
            p.drawPixmap(rect(), pixmap_);
    }

private:
    // A reference to the form's pixmap, not a copy: after the form assigns a new one, a repaint is
    // enough to show it.
    const QPixmap& pixmap_;
};

} // namespace

Tpictureform::Tpictureform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Picture Editor"));
    auto* layout = new QHBoxLayout(this);
    Panel2 = new QWidget(this);
    // The preview is fitted before the dialog is first shown, so the panel needs its final size
    // already here.
    Panel2->setFixedSize(289, 305);
    Panel2->setAutoFillBackground(true);
    QPalette pal = Panel2->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(pal);
    PaintBox1 = new TPictureBox(m_pixmap, Panel2);
    layout->addWidget(Panel2, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    OpenButton = new QPushButton(QStringLiteral("Openen"), this);
    CleanButton = new QPushButton(QStringLiteral("Schoon"), this);
    side->addWidget(OpenButton);
    side->addWidget(CleanButton);
    auto sizeGroup = [&](const QString& title, QLabel*& width, QLabel*& height) {
        auto* group = new QGroupBox(title, this);
        auto* g = new QVBoxLayout(group);
        width = new QLabel(group);
        height = new QLabel(group);
        auto row = [&](const QString& caption, QLabel* value) {
            auto* r = new QHBoxLayout;
            r->addWidget(new QLabel(caption, group));
            r->addWidget(value, 1);
            g->addLayout(r);
        };
        row(QStringLiteral("Breedte:"), width);
        row(QStringLiteral("Hoogte:"), height);
        side->addWidget(group);
    };
    sizeGroup(QStringLiteral("Afmetingen image"), Label5, Label6);
    sizeGroup(QStringLiteral("Afmetingen scherm"), Label7, Label8);
    side->addStretch(1);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton* b : {HelpButton, CancelButton, OkButton})
        side->addWidget(b);
    layout->addLayout(side);

    connect(OpenButton, &QPushButton::clicked, this, &Tpictureform::OpenClick);
    connect(CleanButton, &QPushButton::clicked, this, &Tpictureform::CleanClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Must be called after a change to Picture or ScreenSize, as the pixmap, labels and preview do not
// follow by themselves. A picture that does not decode is presented like an empty one.
void Tpictureform::presenteer()
{
    m_pixmap = Picture.Pixmap();
    if (!Picture.IsEmpty() && !m_pixmap.isNull()) {
        PaintBox1->show();
        bepaalafmetingen();
    } else {
        PaintBox1->hide();
        Label5->setText(QStringLiteral("..."));
        Label6->setText(QStringLiteral("..."));
    }
    Label7->setText(QString::number(ScreenSize.width()));
    Label8->setText(QString::number(ScreenSize.height()));
    PaintBox1->update();
}

void Tpictureform::bepaalafmetingen()
{
    Label5->setText(QString::number(m_pixmap.width()));
    Label6->setText(QString::number(m_pixmap.height()));
    PaintBox1->setGeometry(FitPicture(m_pixmap.size(), Panel2->size()).box);
}

void Tpictureform::OpenClick()
{
    const QString path = chooseFile ? chooseFile()
                                    : AskOpenFileName(this, QString(), QString(),
                                          QStringLiteral("*.bmp;*.jpg|*.bmp;*.jpg"));
    if (path.isEmpty())
        return;
    // The result can be ignored: on failure the message has been shown and Picture is unchanged,
    // so the old preview is drawn again.
    LoadPlanPicture(path, Picture);
    presenteer();
}

void Tpictureform::CleanClick()
{
    Picture.Clear();
    presenteer();
}

bool ChoosePlanPicture(QWidget* parent, std::optional<QByteArray>& bmp, std::unique_ptr<tjpegplaatje>& jpeg,
    QSize screenSize, const std::function<int(Tpictureform&)>& run)
{
    // The form works on copies, so cancelling leaves the plan's pair untouched.
    Tpictureform form(parent);
    form.Picture = TPlanPicture::CopyOf(bmp, jpeg.get());
    form.ScreenSize = screenSize;
    form.presenteer();
    if ((run ? run(form) : form.exec()) != QDialog::Accepted)
        return false;
    // Both sides are taken over even when empty, so Schoon followed by OK removes the picture from
    // the plan.
    bmp = std::move(form.Picture.Bmp);
    jpeg = std::move(form.Picture.Jpeg);
    return true;
}
