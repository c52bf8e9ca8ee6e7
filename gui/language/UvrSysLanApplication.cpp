/*
 * Saves and restores the application's layout direction as text, in section "____Application" +
 * ASection under the key "Application.BiDiMode".
 */
#include "gui/language/UvrSysLanApplication.h"

#include <QGuiApplication>

namespace hv {
namespace {

constexpr const Char* kPrefix = u"____Application";
constexpr const Char* kKey = u"Application.BiDiMode";

}  // namespace

void TvrlgLanguageAssistantApplication::Save_Trans_BiDiMode(const String& ATransID, const String& ASection) {
  const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
  SaveText(ATransID, kPrefix + ASection, kKey, rtl ? u"RightToLeft" : u"LeftToRight");
}

void TvrlgLanguageAssistantApplication::Load_Trans_BiDiMode(const String& ATransID, const String& ASection) {
  const String mode = LoadText(ATransID, kPrefix + ASection, kKey, String());
  // Save writes only "RightToLeft" or "LeftToRight", but the two other right-to-left names are
  // read too. A missing key reads as empty and gives left to right, so loading always sets a
  // direction.
  const bool rtl = mode == u"RightToLeft" || mode == u"RightToLeftNoAlign" || mode == u"RightToLeftReadingOnly";
  QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace hv
