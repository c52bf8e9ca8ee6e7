/*
 * Builds a bare top-level Qt widget with the given geometry and visibility, owned by the caller.
 */
#include "gui/controls/UvrForms.h"

namespace hv {

std::unique_ptr<QWidget> Form_CreatePlain(Integer AWidth, Integer AHeight, Integer ALeft, Integer ATop, bool AVisible) {
  auto form = std::make_unique<QWidget>();
  form->setGeometry(ALeft, ATop, AWidth, AHeight);
  form->setVisible(AVisible);
  return form;
}

}  // namespace hv
