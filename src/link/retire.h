// SPDX-License-Identifier: GPL-3.0-or-later
// Gets rid of an object that may be emitting a signal right now. Its owner stays its parent until
// then, so nothing is left behind when the event loop ends first.
#pragma once

#include <QObject>
#include <memory>

namespace zr518 {

template <class T>
void Retire(std::unique_ptr<T>& object, QObject* owner) {
  if (!object) return;
  object->setParent(owner);
  object.release()->deleteLater();
}

}  // namespace zr518
