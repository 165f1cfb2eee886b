#pragma once
// Two controls that lesson pages may hold: a combo box that keeps an item index
// given before its items while a page is read, and a button that carries a sound
// inside the document and plays it when pressed.
#include <QByteArray>
#include <QComboBox>
#include <QPushButton>
#include <QString>

class TStreamReader;
class TStreamWriter;

class TMyComboBox : public QComboBox {
public:
    explicit TMyComboBox(QWidget* parent = nullptr);

    // The page reader calls BeginLoading before it sets the stored properties and
    // Loaded after the last of them (items included).
    void BeginLoading() { m_loading = true; }
    void Loaded();
    bool IsLoading() const { return m_loading; }

    int GetItemIndex() const;
    void SetItemIndex(int value);

    int StoredIndex = -1; // an index given while loading

private:
    bool m_loading = false;
};

class TWavButton : public QPushButton {
public:
    explicit TWavButton(QWidget* parent = nullptr);

    // While a page is read, a stored file name is only a label: no file named by
    // a document is ever opened. Only an author's choice (SetFileName outside
    // loading) reads a sound file.
    void BeginLoading() { m_loading = true; }
    void Loaded() { m_loading = false; }
    bool IsLoading() const { return m_loading; }

    QString FileName() const { return m_fileName; }
    // Empty: no sound and no name. A text beginning with "<" (the stored form of
    // a name) changes nothing. Otherwise the file is read into the sound and the
    // name becomes "<Loaded: name>", or "<Failed: name>" with the sound kept.
    void SetFileName(const QString& value);

    const QByteArray& Sound() const { return m_sound; }
    void SetSound(const QByteArray& wav) { m_sound = wav; }

    // The "Music" property: int32 byte count N, then N bytes of WAV data. Present
    // only when there is a sound. Reading a count of 0 or less keeps the sound;
    // a count beyond the data or above MaxSoundBytes throws StreamError.
    bool HasMusic() const { return !m_sound.isEmpty(); }
    void ReadMusic(TStreamReader& stream);
    void WriteMusic(TStreamWriter& stream) const;

    static constexpr qint64 MaxSoundBytes = 64LL * 1024 * 1024;

    // A WAV image (RIFF header with the WAVE form); anything else is never played.
    static bool IsWavImage(const QByteArray& bytes);

    // A click from code: the clicked handlers, then the sound.
    void Click();

protected:
    // Mouse, key and shortcut clicks: the normal click first (its clicked
    // handlers run), then the sound, with the button disabled while it plays.
    bool event(QEvent* e) override;

private:
    void play();
    bool m_clicked = false;
    int m_eventDepth = 0;

    QByteArray m_sound;
    QString m_fileName;
    bool m_loading = false;
    bool m_playing = false;
};
