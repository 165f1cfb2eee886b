#pragma once
// Typing into the formula editor from a short script, for the editor's tests.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include <QTest>

#include "formula/formule.h"

// A key script: plain characters are typed; a token in brackets is a key or a
// keypad command: [C-b] Ctrl+B, [up], [down], [left], [right], [home], [end],
// [del], [bs], [S-left], [S-right], [#n] command n.
inline void Play(Tformule& f, const QString& script)
{
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != '[') {
            QTest::keyClicks(&f, QString(script[i]));
            continue;
        }
        const qsizetype close = script.indexOf(']', i);
        const QString t = script.mid(i + 1, close - i - 1);
        i = close;
        if (t.startsWith('#')) {
            f.ExecuteCommand(t.mid(1).toInt());
        } else if (t.startsWith("C-")) {
            const QChar k = t[2];
            const Qt::Key key = k == '9' ? Qt::Key_9 : static_cast<Qt::Key>(Qt::Key_A + (k.unicode() - 'a'));
            QTest::keyClick(&f, key, Qt::ControlModifier);
        } else {
            static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
                {"up", {Qt::Key_Up, Qt::NoModifier}}, {"down", {Qt::Key_Down, Qt::NoModifier}},
                {"left", {Qt::Key_Left, Qt::NoModifier}}, {"right", {Qt::Key_Right, Qt::NoModifier}},
                {"home", {Qt::Key_Home, Qt::NoModifier}}, {"end", {Qt::Key_End, Qt::NoModifier}},
                {"del", {Qt::Key_Delete, Qt::NoModifier}}, {"bs", {Qt::Key_Backspace, Qt::NoModifier}},
                {"S-left", {Qt::Key_Left, Qt::ShiftModifier}}, {"S-right", {Qt::Key_Right, Qt::ShiftModifier}},
            };
            const auto k = keys.find(t);
            if (k == keys.end())
                ADD_FAILURE() << "unknown key " << t.toStdString();
            else
                QTest::keyClick(&f, k->second.first, k->second.second);
        }
    }
}
