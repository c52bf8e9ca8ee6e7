/*
 * Stores pictures as premultiplied ARGB copies and emits Changed whenever the list is added to or
 * emptied.
 */
#include "platform/ui/ImageList.h"

#include <QPixmap>

namespace hv {

TImageList::TImageList(QObject* AOwner) : QObject(AOwner) {}

void TImageList::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  Clear();
}

Integer TImageList::Add(const QImage& AImage, const QColor& ATransparent) {
  QImage img = AImage.convertToFormat(QImage::Format_ARGB32);
  if (ATransparent.isValid()) {
    // Only the RGB bits are compared, so a pixel of the key colour matches whatever its alpha; a
    // match becomes 0, fully transparent. Keying happens before the premultiplied conversion, so
    // the colours compared are not yet scaled by alpha.
    const QRgb key = ATransparent.rgb() & RGB_MASK;
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
  }
  FImages.push_back(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  emit Changed();
  return Integer(FImages.size()) - 1;
}

QImage TImageList::Image(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return {};
  return FImages[size_t(AIndex)];
}

QIcon TImageList::Icon(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return {};
  return QIcon(QPixmap::fromImage(FImages[size_t(AIndex)]));
}

void TImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  emit Changed();
}

}  // namespace hv
