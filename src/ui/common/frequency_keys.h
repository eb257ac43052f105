// SPDX-License-Identifier: GPL-3.0-or-later
// How a typed key counts in the frequency text boxes (the grid's in-place text editor and the
// VFO row's boxes): only digits and the point are characters; the rest is editing, navigation,
// one of the channel list shortcuts, or refused.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

namespace zr518 {

enum class FrequencyKey {
  Character,   // "0".."9" or "." (the keypad decimal key counts as "." in every locale)
  Editing,     // Backspace, Delete
  Navigation,  // caret and selection movement, Tab and Backtab
  Function,    // F1..F35: left to whoever handles them (help)
  Enter,       // Return or keypad Enter
  Escape,
  ListShortcut,  // C, V, I or D with exactly Ctrl held
  Refused,
};

// Modifiers as the user holds them; the keypad flag tells nothing about Shift, Ctrl or Alt.
inline Qt::KeyboardModifiers HeldModifiers(const QKeyEvent* event) {
  return event->modifiers() & ~Qt::KeypadModifier;
}

inline bool IsListShortcut(const QKeyEvent* event) {
  if (HeldModifiers(event) != Qt::ControlModifier) return false;
  switch (event->key()) {
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_I:
    case Qt::Key_D:
      return true;
    default:
      return false;
  }
}

// "0".."9" or ".", or an empty string when the key types neither.
inline QString FrequencyKeyCharacter(const QKeyEvent* event) {
  const Qt::KeyboardModifiers held = HeldModifiers(event);
  if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return QString();
  const int key = event->key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && event->text().size() == 1 &&
      event->text().at(0).isDigit())
    return event->text();
  if (key == Qt::Key_Period) return QStringLiteral(".");
  if ((event->modifiers() & Qt::KeypadModifier) && key == Qt::Key_Comma) return QStringLiteral(".");
  return QString();
}

inline FrequencyKey ClassifyFrequencyKey(const QKeyEvent* event) {
  if (IsListShortcut(event)) return FrequencyKey::ListShortcut;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return FrequencyKey::Enter;
    case Qt::Key_Escape:
      return FrequencyKey::Escape;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      return HeldModifiers(event) & Qt::ShiftModifier ? FrequencyKey::Refused  // Shift+Del cuts
                                                      : FrequencyKey::Editing;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return FrequencyKey::Navigation;
    default:
      break;
  }
  if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35) return FrequencyKey::Function;
  if (!FrequencyKeyCharacter(event).isEmpty()) return FrequencyKey::Character;
  return FrequencyKey::Refused;
}

// The shared part of a frequency box's key handling, after the box's own Enter and Escape:
// digits and the point are typed while the text is shorter than limit or some of it is selected
// (typing then replaces the selection); editing, caret movement and function keys go to the box;
// everything else is refused. True when the key is used up here.
inline bool ConsumeFrequencyKey(QLineEdit* box, const QKeyEvent* event, int limit) {
  switch (ClassifyFrequencyKey(event)) {
    case FrequencyKey::Character:
      if (!box->isReadOnly() && (box->text().size() < limit || box->hasSelectedText()))
        box->insert(FrequencyKeyCharacter(event));
      return true;
    case FrequencyKey::Editing:
    case FrequencyKey::Navigation:
    case FrequencyKey::Function:
      return false;
    default:
      return true;  // refused
  }
}

}  // namespace zr518
