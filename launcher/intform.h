#pragma once
// The launcher's international font setting and the form that follows it: for Hebrew
// and Arabic character sets the form turns right-to-left with its layout mirrored.
#include <QString>
#include <QWidget>

// Set once at start-up; nothing changes them afterwards.
extern quint8 FormCharset;   // 0 ANSI; 177 Hebrew and 178 Arabic mirror the form
extern QString FormFontName; // used when the system has that font

bool IsRightToLeftCharset(quint8 charset);

// Every child of parent, at all levels, moved to its mirrored place.
void FlipChildren(QWidget* parent);

class Tintfrm : public QWidget {
public:
    explicit Tintfrm(QWidget* parent = nullptr);

    // Applies the setting: the character set, the font name when present, and the
    // mirroring. Run at creation; tests run it again after changing the setting.
    void ApplyInternationalSettings();
    quint8 Charset() const { return charset_; }
    bool Mirrored() const { return mirrored_; }

private:
    quint8 charset_ = 0;
    bool mirrored_ = false;
};
