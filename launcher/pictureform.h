#pragma once
// One picture of a plan (a header picture or the background): a bitmap kept as its
// whole BMP file, or a JPEG kept as its file bytes; at most one of the two is set.
// The picture editor chooses one with a fitted preview; the header design dialog
// loads its pictures the same way.
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include "launcher/plan.h"

class QLabel;
class QPushButton;

struct TPlanPicture {
    std::optional<QByteArray> Bmp;
    std::unique_ptr<tjpegplaatje> Jpeg;

    bool IsEmpty() const { return !Bmp && !Jpeg; }
    void Clear();
    // Copies of the plan's pair, and back (the plan's old ones are dropped).
    static TPlanPicture CopyOf(const std::optional<QByteArray>& bmp, const tjpegplaatje* jpeg);
    void CopyTo(std::optional<QByteArray>& bmp, std::unique_ptr<tjpegplaatje>& jpeg) const;
    // The bitmap when there is one, else the JPEG; null when empty.
    QPixmap Pixmap() const;
};

// The message of a file that is not a picture the plan can keep.
inline constexpr const char* NoPictureMessage = "Dit bestand is geen BMP- of JPEG-plaatje.";

// Reads a picture file into picture: ".BMP" (in any case) as a bitmap, any other
// extension as a JPEG. A file that does not decode as that kind within the picture
// limits, or a bitmap the plan file could not read back, shows the message and
// leaves picture as it was (false).
bool LoadPlanPicture(const QString& path, TPlanPicture& picture);
// Whether file bytes are a picture of that kind the plan can keep (the test above).
bool PlanPictureFits(const QByteArray& bytes, bool asBitmap);

// Where the preview of a picture goes in a panel: natural size centred when it is
// narrower and lower than the panel, otherwise fitted to the panel's width or height
// and centred the other way.
struct TPictureFit {
    QRect box;
    bool stretched = false;
};
TPictureFit FitPicture(QSize picture, QSize panel);

class Tpictureform : public QDialog {
    Q_OBJECT
public:
    explicit Tpictureform(QWidget* parent = nullptr);

    // The picture being chosen (owned), and the size it gets on screen.
    TPlanPicture Picture;
    QSize ScreenSize;

    void presenteer();
    void bepaalafmetingen();
    void OpenClick();
    void CleanClick();

    // Asks for a file (tests answer it); empty: cancelled.
    std::function<QString()> chooseFile;

    QWidget* Panel2;
    QWidget* PaintBox1;
    QLabel *Label5, *Label6, *Label7, *Label8;
    QPushButton *OpenButton, *CleanButton, *HelpButton, *CancelButton, *OkButton;

private:
    QPixmap m_pixmap;
};

// Runs the picture editor over a plan's pair: on OK the pair gets the chosen picture
// (or none); true then. run shows the dialog modally (tests answer it).
bool ChoosePlanPicture(QWidget* parent, std::optional<QByteArray>& bmp, std::unique_ptr<tjpegplaatje>& jpeg,
    QSize screenSize, const std::function<int(Tpictureform&)>& run = {});
