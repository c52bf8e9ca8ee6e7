/*
 * Writes the caption of each column in a string grid to the translation file, and reads it back
 * later. Save and Load walk the columns in the same order and build each key with ColumnKey, so a
 * caption saved by one is found again by the other.
 */
#include "gui/language/UvrSysLanGridsVR.h"

#include "platform/ui/QtText.h"

namespace hv {
namespace {

constexpr const Char* kPrefix = u"____GridsVR";

String ColumnKey(const TvrStringGrid& AGrid, const TvrCollectionGridColumn& AColumn) {
  // For example, a grid whose Qt object name is sgData and a column whose NameID is Path give
  // sgData.Columns["Path"].
  return FromQ(AGrid.objectName()) + u".Columns[\"" + AColumn.NameID() + u"\"]";
}

}  // namespace

void TvrlgLanguageAssistantGridsVR::Save_Trans_Grid(const String& ATransID, const String& ASection,
                                                    const TvrStringGrid* AObj) {
  if (!AObj) return;
  const TvrCollectionGridColumns& cols = AObj->VRX_Columns();
  for (Integer i = 0; i < cols.Count(); ++i) {
    const auto& col = static_cast<const TvrCollectionGridColumn&>(*static_cast<const TCollection&>(cols).GetItem(i));
    SaveText(ATransID, kPrefix + ASection, ColumnKey(*AObj, col), col.ColCaption);
  }
}

void TvrlgLanguageAssistantGridsVR::Load_Trans_Grid(const String& ATransID, const String& ASection,
                                                    TvrStringGrid* AObj) {
  if (!AObj) return;
  TvrCollectionGridColumns& cols = AObj->VRX_Columns();
  for (Integer i = 0; i < cols.Count(); ++i) {
    TvrCollectionGridColumn& col = *cols.GetItem(i);
    col.ColCaption = LoadText(ATransID, kPrefix + ASection, ColumnKey(*AObj, col), col.ColCaption);
  }
}

}  // namespace hv
