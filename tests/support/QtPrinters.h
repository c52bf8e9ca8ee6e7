#pragma once
// How Qt values show in failed assertions: as text, the way Qt's debug stream writes them
// ("QRect(10,20 300x200)"). The Qt test programs read this header before every file of theirs,
// so that each file prints a value alike (gtest picks a type's printer once per file).

#include <iosfwd>

class QColor;
class QKeySequence;
class QMargins;
class QPoint;
class QRect;
class QSize;
class QString;

// Beside the types, where gtest looks for them.
void PrintTo(const QColor& AValue, std::ostream* AOut);
void PrintTo(const QKeySequence& AValue, std::ostream* AOut);
void PrintTo(const QMargins& AValue, std::ostream* AOut);
void PrintTo(const QPoint& AValue, std::ostream* AOut);
void PrintTo(const QRect& AValue, std::ostream* AOut);
void PrintTo(const QSize& AValue, std::ostream* AOut);
void PrintTo(const QString& AValue, std::ostream* AOut);
