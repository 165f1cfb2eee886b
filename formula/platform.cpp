/*
 * Passes desktop requests to Qt through virtual methods, so that another object can take the place
 * of the real one. Callers go through Platform(), which picks the installed services or else the
 * built-in ones. Playing a sound is the involved case: a local event loop turns Qt's asynchronous
 * player into a call that waits.
 */
#include "formula/platform.h"

#include <QApplication>
#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QProcess>
#include <QTimer>

namespace {
TPlatformServices g_realServices;
TPlatformServices* g_services = nullptr;
} // namespace

bool TPlatformServices::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool TPlatformServices::StartProgram(const QString& program, const QStringList& arguments,
    const QString& workingFolder)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

void TPlatformServices::Beep()
{
    QApplication::beep();
}

bool TPlatformServices::PlaySound(const QByteArray& wav)
{
    if (wav.isEmpty())
        return false;
    // Declared before the player, so it is destroyed after it: the player reads from this buffer
    // as long as it plays.
    QBuffer buffer;
    buffer.setData(wav);
    buffer.open(QIODevice::ReadOnly);
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);

    // Synchronous for the caller: wait here until the sound has ended or failed.
    // User input is held back meanwhile, and a sound that never reports its end
    // (no audio device) is given up after its length plus a margin.
    QEventLoop loop;
    bool ok = true;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { ok = false; loop.quit(); });
    // Once the length is known the timer restarts: a 2 second sound gets 7 seconds. The length is
    // capped at ten minutes before the conversion to int.
    QObject::connect(&player, &QMediaPlayer::durationChanged, &loop,
        [&](qint64 ms) { guard.start(int(std::min<qint64>(ms, 600000)) + 5000); });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { ok = false; loop.quit(); });
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia)
            loop.quit();
        else if (s == QMediaPlayer::InvalidMedia) {
            ok = false;
            loop.quit();
        }
    });
    guard.start(10000);
    player.setSourceDevice(&buffer);
    player.play();
    // An error raised inside play() calls quit on a loop that is not running yet, which has no
    // effect. Without this test exec would wait for the timer.
    if (player.error() != QMediaPlayer::NoError)
        return false;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    player.stop();
    return ok;
}

TPlatformServices& Platform()
{
    return g_services ? *g_services : g_realServices;
}

TPlatformServices* SetPlatformServices(TPlatformServices* services)
{
    // Null when the built-in services were in use, so handing the result back restores either
    // state.
    TPlatformServices* previous = g_services;
    g_services = services;
    return previous;
}
