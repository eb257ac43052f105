// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/edit_history.h"

#include <QRegularExpression>
#include <QUndoCommand>
#include <QUndoStack>

#include "ui/common/window_texts.h"

namespace zr518 {

// One step: the states on both sides of it. Pushing it does not apply it (the change is already
// in the image); only a later redo does.
class EditHistory::Step : public QUndoCommand {
 public:
  // Both states are copied, so a step stays usable whatever happens to the document later. The
  // history is held by reference and has to outlive the step; it does, because it is the parent of
  // the stack that owns the steps.
  Step(EditHistory& history, const State& before, const State& after, TextId label)
      : history_(history), before_(before), after_(after), label_(label) {}

  void undo() override { history_.apply(before_); }
  void redo() override {
    // QUndoStack::push() calls redo() itself, so the first call only sets pushed_. Applying there
    // would emit imageRestored in the middle of recording.
    if (pushed_) history_.apply(after_);
    pushed_ = true;
  }
  TextId label() const { return label_; }

 private:
  EditHistory& history_;
  State before_;
  State after_;
  TextId label_;
  bool pushed_ = false;
};

namespace {

// A menu caption used as a step's name loses its mnemonic: "&Optional Features", "文件(&F)".
QString StepName(TextId label, Language language) {
  QString text = UiText(label, language);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

}  // namespace

// recorded_ is filled by current(), which reads document_, so document_ has to stay declared
// before it in the class.
EditHistory::EditHistory(Document& document, QObject* parent)
    : QObject(parent), document_(document), stack_(new QUndoStack(this)), recorded_(current()) {
  // Qt accepts a limit only while the stack is empty, so it is set before the first push. Past the
  // limit the oldest step is dropped.
  stack_->setUndoLimit(kUndoSteps);
  connect(stack_, &QUndoStack::indexChanged, this, [this] { Q_EMIT stateChanged(); });
}

EditHistory::~EditHistory() = default;

EditHistory::State EditHistory::current() const {
  // The identity stays empty here; only a replacement fills it, so undoing a plain edit leaves the
  // file name alone.
  return State{document_.image(), document_.bandLimits(), std::nullopt};
}

bool EditHistory::record(TextId label) {
  // While apply() emits imageRestored the views redraw and may report changes; those must not
  // become steps.
  if (restoring_) return false;
  State now = current();
  if (now.image == recorded_.image && now.limits == recorded_.limits) return false;
  // recorded_ moves on as the step is made: with A recorded and B in the image, the step holds A
  // and B, and a later change to C gives a step from B to C.
  const State before = std::exchange(recorded_, now);
  auto* step = new Step(*this, before, now, label);
  step->setText(StepName(label, language_));
  stack_->push(step);
  Q_EMIT stateChanged();
  return true;
}

void EditHistory::noteReplacement() {
  // This has to run before the new image is written, since recordReplacement() takes its "before"
  // side from here.
  beforeReplacement_ = current();
  beforeReplacement_.identity = document_.identity();
}

bool EditHistory::recordReplacement(TextId label) {
  if (restoring_) return false;
  // Unlike record(), nothing is compared: a read that brings the same image still adds a step.
  const State was = beforeReplacement_;
  State now = current();
  now.identity = document_.identity();
  recorded_ = current();
  auto* step = new Step(*this, was, now, label);
  step->setText(StepName(label, language_));
  stack_->push(step);
  Q_EMIT stateChanged();
  return true;
}

void EditHistory::clear() {
  stack_->clear();
  recorded_ = current();
  Q_EMIT stateChanged();
}

void EditHistory::rebase() {
  if (!restoring_) recorded_ = current();
}

void EditHistory::apply(const State& state) {
  // The flag is up before the signal and down only after it, so record() and rebase() called from
  // the redraw do nothing.
  restoring_ = true;
  document_.image() = state.image;
  document_.setBandLimits(state.limits);
  if (state.identity) document_.restoreIdentity(*state.identity);
  Q_EMIT imageRestored();
  restoring_ = false;
  // Showing the image may put a VFO value on its raster; that is where the next step starts.
  recorded_ = current();
}

bool EditHistory::canUndo() const { return stack_->canUndo(); }
bool EditHistory::canRedo() const { return stack_->canRedo(); }
void EditHistory::undo() { stack_->undo(); }
void EditHistory::redo() { stack_->redo(); }
int EditHistory::count() const { return stack_->count(); }

QString EditHistory::undoText() const {
  if (!stack_->canUndo()) return UiText(TextId::MenuUndo, language_);
  return UiText(TextId::MenuUndoStep, language_).arg(stack_->undoText());
}

QString EditHistory::redoText() const {
  if (!stack_->canRedo()) return UiText(TextId::MenuRedo, language_);
  return UiText(TextId::MenuRedoStep, language_).arg(stack_->redoText());
}

void EditHistory::setLanguage(Language language) {
  language_ = language;
  for (int i = 0; i < stack_->count(); ++i) {
    // command() hands out const pointers. The casts hold because record() and recordReplacement()
    // push only Step objects, created non-const. The loop covers undone steps too, as redoText()
    // shows their names.
    auto* step = const_cast<Step*>(static_cast<const Step*>(stack_->command(i)));
    step->setText(StepName(step->label(), language));
  }
  Q_EMIT stateChanged();
}

}  // namespace zr518
