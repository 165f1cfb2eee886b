#pragma once
// Desktop services for tests, installed for their scope: the addresses asked to open
// and the programs asked to start are recorded and nothing leaves the machine, beeps and sounds make no noise. Tests
// that watch a beep or a sound override it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "formula/platform.h"

class TFakeDesktop : public TPlatformServices {
public:
    TFakeDesktop() : previous_(SetPlatformServices(this)) {}
    ~TFakeDesktop() override { SetPlatformServices(previous_); }
    TFakeDesktop(const TFakeDesktop&) = delete;
    TFakeDesktop& operator=(const TFakeDesktop&) = delete;

    bool OpenUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    void Beep() override { ++beeps; }
    bool PlaySound(const QByteArray&) override { return true; }
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        started << TStartedProgram{program, arguments, workingFolder};
        return startSucceeds;
    }

    struct TStartedProgram {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QList<QUrl> opened;
    QList<TStartedProgram> started;
    bool startSucceeds = true;
    int beeps = 0;

private:
    TPlatformServices* previous_;
};
