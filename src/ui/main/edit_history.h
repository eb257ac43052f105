// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo over the one open document: every step holds the whole image (and the band
// limits) before and after it, so undoing does not depend on where a change came from.
//
// How a change becomes a step: whatever wrote the image (a grid or VFO edit, a list operation,
// a dialog's OK, an import, a band change, a completed read) calls MainWindow::recordChange(id)
// once afterwards, id naming the step in the Edit menu (a dialog passes its menu entry's text
// id). One call is all a new dialog needs:
//     if (dialog.exec() == QDialog::Accepted) recordChange(TextId::MenuEmbeddedMessage);
// The history compares the image with the state it recorded last, so a call after a change
// that changed nothing (Cancel, an OK without edits) adds no step.
#pragma once

#include <QObject>
#include <optional>

#include "model/document.h"
#include "model/text_table.h"

class QUndoStack;

namespace zr518 {

class EditHistory : public QObject {
  Q_OBJECT

 public:
  // At least this many steps can be undone (8 KB each).
  static constexpr int kUndoSteps = 200;

  explicit EditHistory(Document& document, QObject* parent = nullptr);
  ~EditHistory() override;

  // The image as it is now becomes one step when it differs from the last recorded state.
  // Returns true when a step was added. Ignored while an undo or redo is being shown.
  bool record(TextId label);
  // The same for a change that replaces the whole document (a read from the radio): undoing it
  // gives back the document as it was at noteReplacement(), its file name and whether it was
  // saved included.
  void noteReplacement();
  bool recordReplacement(TextId label);
  // Forgets every step; the image as it is now is where the next one starts (start-up, New,
  // Open: the new document does not undo into the old one).
  void clear();
  // Takes the image as it is now as the recorded state without adding a step (a view that put
  // a value on its raster while showing it).
  void rebase();

  bool canUndo() const;
  bool canRedo() const;
  void undo();
  void redo();
  // What Undo and Redo would do now ("&Undo: Memory Channel"), in the language.
  QString undoText() const;
  QString redoText() const;
  void setLanguage(Language language);
  int count() const;

  QUndoStack* stack() const { return stack_; }

 Q_SIGNALS:
  // An undo or redo put another image in place: the views redraw from it.
  void imageRestored();
  // Undo or Redo became possible or impossible, or their texts changed.
  void stateChanged();

 private:
  struct State {
    RadioImage image;
    BandLimits limits;
    std::optional<Document::Identity> identity;  // set on both sides of a replacement
  };
  class Step;
  State current() const;
  void apply(const State& state);

  Document& document_;
  State beforeReplacement_;
  QUndoStack* stack_;
  State recorded_;
  Language language_ = Language::English;
  bool restoring_ = false;
};

}  // namespace zr518
