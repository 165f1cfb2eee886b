#pragma once
// What the program asks of the desktop: open an address in the browser, beep, play
// a sound, start another program. Tests install a fake so that nothing leaves the machine or makes a noise.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

class TPlatformServices {
public:
    virtual ~TPlatformServices() = default;
    // Opens a web address or a local file with the desktop's handler; false when refused.
    virtual bool OpenUrl(const QUrl& url);
    virtual void Beep();
    // Plays a complete WAV image and returns when it has finished; false when it
    // could not be played.
    virtual bool PlaySound(const QByteArray& wav);
    // Starts a program with its arguments in the given folder and does not wait for
    // it; no shell reads the arguments. False when it could not be started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder);
};

// The services in use: the real ones unless a fake is installed.
TPlatformServices& Platform();
// Installs services (not owned; nullptr restores the real ones); returns the previous.
TPlatformServices* SetPlatformServices(TPlatformServices* services);
