#pragma once
// The refusals of zooming, shared by the graph window and the topic windows (the
// graph window keeps views of its own, so this stays apart from plotting/zoomrect.h).
#include <QString>

namespace ZoomMessage {
inline const QString TooSmall = QStringLiteral("Gebied te klein. Kan niet zoomen");
inline const QString TooLarge = QStringLiteral("Gebied te groot. Kan niet zoomen");
inline const QString ChooseLarger = QStringLiteral("Kies groter domein of bereik");
} // namespace ZoomMessage
