/*
 * Exercises a combo box whose index may be set before its items exist, and a button that holds a
 * WAV image and plays it when clicked. TinyWav builds the sound in memory; it reaches the button
 * through a file, SetSound or a stream. Playing ends in FakePlayer, which records each call
 * instead of making a noise. Both controls have a loading phase from BeginLoading to Loaded, in
 * which their setters only store what they are given.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "formula/platform.h"
#include "formula/smallcontrols.h"
#include "formula/stream.h"
#include "tests/support/fakedesktop.h"

namespace {

QByteArray TinyWav()
{
    // The result is 48 bytes: a 44-byte header and 4 samples. The RIFF size leaves out its own tag
    // and size field, so it is 48 - 8 = 40, written as 36 + 4.
    QByteArray wav;
    TStreamWriter w(&wav);
    w.writeBytes("RIFF", 4);
    w.writeInt32(36 + 4);
    w.writeBytes("WAVEfmt ", 8);
    w.writeInt32(16);
    w.writeInt16(1);     // PCM
    w.writeInt16(1);     // mono
    w.writeInt32(8000);  // rate
    w.writeInt32(8000);  // bytes per second
    // One byte per sample frame, which is why the byte rate above equals the sample rate.
    w.writeInt16(1);
    w.writeInt16(8);
    w.writeBytes("data", 4);
    w.writeInt32(4);
    w.writeBytes("\x80\x90\x70\x80", 4);
    return wav;
}

struct FakePlayer : TFakeDesktop {
    struct Play {
        QByteArray wav;
        bool buttonEnabled;
    };
    QList<Play> played;
    TWavButton* button = nullptr;
    bool PlaySound(const QByteArray& wav) override
    {
        // The enabled state has to be sampled here, during playing, because the button is enabled
        // again once the click returns. With no button set it is recorded as false.
        played.append({wav, button && button->isEnabled()});
        return true;
    }
};

TEST(MyComboBox, IndexGivenBeforeItemsIsSelectedWhenLoaded)
{
    TMyComboBox box;
    box.BeginLoading();
    box.SetItemIndex(2);
    EXPECT_EQ(box.GetItemIndex(), 2);
    // Without items Qt has nothing to select, so the 2 is held apart from currentIndex until
    // Loaded applies it.
    EXPECT_EQ(box.currentIndex(), -1);
    box.addItems({"rood", "groen", "blauw"});
    box.Loaded();
    EXPECT_EQ(box.GetItemIndex(), 2);
    EXPECT_EQ(box.currentText(), "blauw");
    // Once loaded, an index selects at once.
    box.SetItemIndex(0);
    EXPECT_EQ(box.currentText(), "rood");
}

TEST(MyComboBox, StoredIndexBeyondTheItemsSelectsNothing)
{
    TMyComboBox box;
    box.BeginLoading();
    box.SetItemIndex(7);
    box.addItems({"a", "b"});
    box.Loaded();
    // An index of 7 with two items is dropped, not clamped to the last item.
    EXPECT_EQ(box.GetItemIndex(), -1);
}

TEST(WavButton, FileNamesAndTheSoundTheyRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bel.wav");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TinyWav());
    f.close();

    TWavButton button;
    button.SetFileName(path);
    EXPECT_EQ(button.FileName(), "<Loaded: bel.wav>");
    EXPECT_EQ(button.Sound(), TinyWav());

    // A failed read changes the name shown but keeps the sound loaded before.
    button.SetFileName(dir.filePath("weg.wav"));
    EXPECT_EQ(button.FileName(), "<Failed: weg.wav>");
    EXPECT_EQ(button.Sound(), TinyWav());

    // A text that already has the form of a status is not taken as a path: both name and sound
    // stay as they were.
    button.SetFileName("<Loaded: ander.wav>");
    EXPECT_EQ(button.FileName(), "<Failed: weg.wav>");
    EXPECT_EQ(button.Sound(), TinyWav());

    button.SetFileName("");
    EXPECT_EQ(button.FileName(), "");
    EXPECT_TRUE(button.Sound().isEmpty());
}

TEST(WavButton, NameReadFromADocumentNeverOpensTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("geheim.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("private data");
    f.close();

    TWavButton button;
    // The file exists and can be read, so an empty sound afterwards shows that the name was stored
    // without reading it. It also stays a bare path, with no status around it.
    button.BeginLoading();
    button.SetFileName(path);
    button.Loaded();
    EXPECT_EQ(button.FileName(), path);
    EXPECT_TRUE(button.Sound().isEmpty());
    EXPECT_FALSE(button.HasMusic());
}

TEST(WavButton, MusicRoundTripAndDamagedCounts)
{
    TWavButton stored;
    stored.SetSound(TinyWav());
    ASSERT_TRUE(stored.HasMusic());
    QByteArray bytes;
    TStreamWriter w(&bytes);
    stored.WriteMusic(w);
    // A 4-byte count comes before the image, so 4 + 48 = 52 bytes.
    EXPECT_EQ(bytes.size(), 4 + TinyWav().size());

    TWavButton read;
    TStreamReader r(bytes);
    read.ReadMusic(r);
    EXPECT_EQ(read.Sound(), TinyWav());
    EXPECT_TRUE(r.atEnd());

    // A count of 0 or less keeps the sound; a count beyond the data throws.
    for (qint32 n : {0, -5}) {
        QByteArray b;
        TStreamWriter bw(&b);
        bw.writeInt32(n);
        TStreamReader br(b);
        read.ReadMusic(br);
        EXPECT_EQ(read.Sound(), TinyWav());
    }
    for (qint32 n : {100, 0x7FFFFFFF}) {
        QByteArray b;
        TStreamWriter bw(&b);
        bw.writeInt32(n);
        bw.writeBytes("RIFF", 4);
        TStreamReader br(b);
        EXPECT_THROW(read.ReadMusic(br), StreamError) << n;
        // The sound must survive the exception, so it may be replaced only after the read has
        // succeeded.
        EXPECT_EQ(read.Sound(), TinyWav());
    }
    EXPECT_FALSE(TWavButton().HasMusic());
}

TEST(WavButton, ClickRunsHandlersThenPlaysWhileDisabled)
{
    FakePlayer player;
    TWavButton button;
    player.button = &button;
    button.SetSound(TinyWav());
    QStringList order;
    // The word depends on whether anything has been played yet, so it proves the order for the
    // first click only. Later clicks add "late" regardless, and just their number is checked.
    QObject::connect(&button, &QPushButton::clicked, [&] { order << (player.played.isEmpty() ? "handler" : "late"); });
    button.resize(80, 24);
    button.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_EQ(player.played[0].wav, TinyWav());
    EXPECT_FALSE(player.played[0].buttonEnabled);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(order, QStringList({"handler"}));

    // The space bar and Click must take the same path as the mouse: one signal and one sound for
    // each.
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    button.Click();
    EXPECT_EQ(player.played.size(), 3);
    EXPECT_EQ(order.size(), 3);
}

TEST(WavButton, NoSoundOrNoWavImagePlaysNothing)
{
    FakePlayer player;
    TWavButton button;
    button.Click();
    // Having bytes is not enough: without the WAV form they never reach PlaySound, and the button
    // must not be left disabled.
    button.SetSound("not a sound at all, but long enough to pass a size test ......");
    button.Click();
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_TRUE(button.isEnabled());
}

} // namespace
