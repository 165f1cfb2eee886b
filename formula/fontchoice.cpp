#include "formula/fontchoice.h"

#include <cstdlib>

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

namespace {

// The family's own name of the style closest to bold and italic: the dialog finds its
// styles by these names ("Book", "Oblique"), not by weight and slant.
QString StyleNameOf(const QString& family, bool bold, bool italic)
{
    const int weight = bold ? QFont::Bold : QFont::Normal;
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != italic)
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - weight) * 100 + int(style.size());
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QFont FontShownInDialog(const QFont& stored)
{
    const QFontInfo real(stored);
    QFont shown(real.family());
    shown.setPointSizeF(real.pointSizeF() > 0 ? real.pointSizeF() : 12);
    shown.setBold(stored.bold());
    shown.setItalic(stored.italic());
    shown.setUnderline(stored.underline());
    shown.setStrikeOut(stored.strikeOut());
    shown.setStyleName(StyleNameOf(shown.family(), stored.bold(), stored.italic()));
    return shown;
}

QFont FontChosenInDialog(const QFont& stored, const QFont& shown, const QFont& chosen)
{
    QFont result = stored;
    if (chosen.family() != shown.family())
        result.setFamily(chosen.family());
    // The dialog lists whole and half points; a size the user did not touch comes back
    // as it was shown.
    if (chosen.pointSizeF() > 0 && chosen.pointSizeF() != shown.pointSizeF())
        result.setPointSizeF(chosen.pointSizeF());
    if (chosen.bold() != shown.bold())
        result.setBold(chosen.bold());
    if (chosen.italic() != shown.italic())
        result.setItalic(chosen.italic());
    if (chosen.underline() != shown.underline())
        result.setUnderline(chosen.underline());
    if (chosen.strikeOut() != shown.strikeOut())
        result.setStrikeOut(chosen.strikeOut());
    return result;
}

bool RunFontDialog(QFont& font, QWidget* parent)
{
    QFontDialog dialog(font, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    return true;
}

bool AskFontDialog(QFont& font, QWidget* parent)
{
    const QFont shown = FontShownInDialog(font);
    QFont chosen = shown;
    if (!RunFontDialog(chosen, parent))
        return false;
    font = FontChosenInDialog(font, shown, chosen);
    return true;
}
