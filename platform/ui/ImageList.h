#pragma once
// A list of pictures of one size, for menus, tool bars and buttons. Each picture keeps its
// transparency in its alpha channel (the mask); a picture added with a transparent colour has the
// pixels of that colour made transparent.

#include "platform/rtl/RtlTypes.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>

#include <vector>

namespace hv {

class TImageList : public QObject {
  Q_OBJECT

 public:
  explicit TImageList(QObject* AOwner = nullptr);

  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  // Changing the size empties the list.
  void SetSize(Integer AWidth, Integer AHeight);
  QColor BkColor() const { return FBkColor; }
  void SetBkColor(const QColor& AColor) { FBkColor = AColor; }

  Integer Count() const { return Integer(FImages.size()); }
  // Adds a copy of AImage (any size is taken as it is; callers bring it to the list's size) with
  // the pixels of ATransparent, when valid, made transparent. Answers its index.
  Integer Add(const QImage& AImage, const QColor& ATransparent = QColor());
  // The picture at AIndex (ARGB, premultiplied); a null image when out of range.
  QImage Image(Integer AIndex) const;
  QIcon Icon(Integer AIndex) const;
  void Clear();

 signals:
  void Changed();

 private:
  Integer FWidth = 16;
  Integer FHeight = 16;
  QColor FBkColor = Qt::transparent;
  std::vector<QImage> FImages;
};

}  // namespace hv
