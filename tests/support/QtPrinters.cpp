/*
 * Prints the listed Qt value types for gtest by streaming each through QDebug into a QString and
 * writing that text to gtest's stream; every overload shares one helper, so all print alike.
 */
#include "tests/support/QtPrinters.h"

#include <QColor>
#include <QDebug>
#include <QKeySequence>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

namespace {

template <class T>
void PrintAsQtDebug(const T& AValue, std::ostream* AOut) {
  QString text;
  // The temporary QDebug has written into `text` once this statement ends; nospace() keeps it from
  // adding blanks between parts.
  QDebug(&text).nospace() << AValue;
  *AOut << text.toStdString();
}

}  // namespace

void PrintTo(const QColor& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
void PrintTo(const QKeySequence& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
void PrintTo(const QMargins& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
void PrintTo(const QPoint& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
void PrintTo(const QRect& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
void PrintTo(const QSize& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
// Quoted, with what cannot be seen escaped.
void PrintTo(const QString& AValue, std::ostream* AOut) { PrintAsQtDebug(AValue, AOut); }
