/*
 * Both controls have a loading flag that changes what their setters do: the combo box parks an
 * index until Loaded applies it, and the button keeps a name without opening a file. A click on
 * the button merely sets m_clicked; Click and event test it once the handlers have returned, and
 * then call play.
 */
#include "formula/smallcontrols.h"

#include <QFile>
#include <QFileInfo>

#include "formula/platform.h"
#include "formula/stream.h"

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent) {}

int TMyComboBox::GetItemIndex() const
{
    return m_loading ? StoredIndex : currentIndex();
}

void TMyComboBox::SetItemIndex(int value)
{
    if (m_loading)
        StoredIndex = value;
    else
        setCurrentIndex(value);
}

// A StoredIndex of -1 leaves the selection as it is. With three items, 2 selects the last and 3
// clears the selection.
void TMyComboBox::Loaded()
{
    m_loading = false;
    // An index out of the item range selects nothing, as for any combo box.
    if (StoredIndex != -1)
        setCurrentIndex(StoredIndex >= 0 && StoredIndex < count() ? StoredIndex : -1);
}

TWavButton::TWavButton(QWidget* parent) : QPushButton(parent)
{
    // Connected first, so it runs before handlers added later; it therefore only notes the click
    // and does not play.
    connect(this, &QAbstractButton::clicked, this, [this] { m_clicked = true; });
}

void TWavButton::SetFileName(const QString& value)
{
    if (value.isEmpty()) {
        m_sound.clear();
        m_fileName.clear();
        return;
    }
    if (value.startsWith(QLatin1Char('<')))
        return;
    if (m_loading) {
        m_fileName = value; // a name stored in a document is only a label
        return;
    }
    const QString name = QFileInfo(value).fileName();
    QFile file(value);
    bool ok = file.open(QIODevice::ReadOnly) && file.size() <= MaxSoundBytes;
    if (ok) {
        // Asks for one byte more than allowed, so a file that yields more than its reported size
        // is still noticed.
        QByteArray bytes = file.read(MaxSoundBytes + 1);
        ok = file.error() == QFileDevice::NoError && bytes.size() <= MaxSoundBytes;
        if (ok)
            m_sound = std::move(bytes);
    }
    m_fileName = (ok ? QStringLiteral("<Loaded: ") : QStringLiteral("<Failed: ")) + name + QLatin1Char('>');
}

void TWavButton::ReadMusic(TStreamReader& stream)
{
    const qint32 n = stream.readInt32();
    if (n <= 0)
        return;
    if (n > MaxSoundBytes)
        throw StreamError("sound too large");
    stream.requireAvailable(n);
    m_sound = stream.readBytes(n);
}

void TWavButton::WriteMusic(TStreamWriter& stream) const
{
    stream.writeInt32(qint32(m_sound.size()));
    stream.writeBytes(m_sound);
}

bool TWavButton::IsWavImage(const QByteArray& bytes)
{
    return bytes.size() >= 44 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

void TWavButton::play()
{
    if (m_sound.isEmpty() || m_playing)
        return;
    // A click that arrives while the sound plays finds this set and starts no second one.
    m_playing = true;
    setEnabled(false);
    if (IsWavImage(m_sound))
        Platform().PlaySound(m_sound);
    setEnabled(true);
    m_playing = false;
}

void TWavButton::Click()
{
    // Clears an older click first. On a disabled button click() emits nothing, so no sound
    // follows.
    m_clicked = false;
    click();
    if (m_clicked) {
        m_clicked = false;
        play();
    }
}

bool TWavButton::event(QEvent* e)
{
    // Only the outermost event plays, after everything the click set off.
    if (m_eventDepth == 0)
        m_clicked = false;
    // A handler can cause further events for this button before it returns; the depth keeps those
    // from playing too early.
    ++m_eventDepth;
    const bool handled = QPushButton::event(e);
    --m_eventDepth;
    if (m_eventDepth == 0 && m_clicked) {
        m_clicked = false;
        play();
    }
    return handled;
}
