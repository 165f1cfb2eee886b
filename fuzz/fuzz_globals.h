#pragma once
// The program globals, set up once for all the runs of a fuzz target.
#include <QApplication>

#include "formula/dialogs.h"
#include "formula/globals.h"

inline void InitGlobalsOnce()
{
    static const bool ready = [] {
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
}

// For readers that warn: an offscreen application (the warnings build their dialogs)
// and every dialog answered with its default button.
inline void InitGlobalsWithDialogsOnce(const char* targetName)
{
    static const bool ready = [targetName] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(targetName), nullptr};
        new QApplication(argc, argv);
        InitProgramGlobals();
        SetDialogAnswerer([](const TDialogRequest& request) { return TDialogReply{request.defaultResult, {}, {}}; });
        return true;
    }();
    (void)ready;
}
