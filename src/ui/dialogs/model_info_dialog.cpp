// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/model_info_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "edit/model_change.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

// Lets the user pick an entry of kBandTable and applies it, with a set of limits, to the document.
// limits_ starts as what InitialModelLimits finds in the image, is replaced by the table's limits
// on each choice, and goes with the chosen entry to ApplyModelChange in confirm(). The document is
// changed there, after the warning has been accepted and keepUnsavedWork_ has agreed.
constexpr HelpContext kHelpContext = HelpContext::ModelInfo;

}  // namespace

ModelInfoDialog::ModelInfoDialog(Document& document, Prompter& prompter, Language language,
                                 std::function<bool()> keepUnsavedWork, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      document_(document),
      prompter_(prompter),
      language_(language),
      keepUnsavedWork_(std::move(keepUnsavedWork)) {
  setObjectName(QString::fromLatin1(objname::kModelInfoDialog));
  setModal(true);
  setWindowTitle(UiText(TextId::ModelInformation, language_));
  setWindowIcon(MakeIcon(ToolIcon::Application));

  auto* label = new QLabel(UiText(TextId::DefaultModel, language_), this);
  label->setObjectName(QString::fromLatin1(objname::kModelTypeLabel));
  modelType_ = new QComboBox(this);
  modelType_->setObjectName(QString::fromLatin1(objname::kModelType));
  // Filled in table order, so a position in the list is also an index into kBandTable;
  // onEntryChosen() relies on it.
  for (const BandInfo& band : kBandTable)
    modelType_->addItem(
        QString::fromLatin1(band.modelText.data(), static_cast<qsizetype>(band.modelText.size())));
  label->setBuddy(modelType_);

  openedEntry_ = ModelEntry(document_.image());
  modelType_->setCurrentIndex(openedEntry_);
  // Taken from the image, so these may differ from the table's limits for the same entry. They
  // stand until the user chooses: opening and pressing OK passes them on, while picking the shown
  // entry again replaces them.
  limits_ = InitialModelLimits(document_.image(), openedEntry_);
  openedLimits_ = limits_;
  // Choosing an entry, even the one shown, takes that band's own limits.
  connect(modelType_, &QComboBox::activated, this, [this](int entry) { onEntryChosen(entry); });

  const OkCancelButtons buttons =
      NewOkCancelRow(this, {UiText(TextId::Ok, language_), UiText(TextId::Cancel, language_)});
  connect(buttons.box, &QDialogButtonBox::accepted, this, [this] { confirm(); });
  connect(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(modelType_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixels(300, this), TwipsToPixels(300, this),
                             TwipsToPixels(300, this), TwipsToPixels(240, this));
  layout->setSpacing(TwipsToPixels(300, this));
  layout->addLayout(row);
  layout->addWidget(buttons.box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  InstallDialogHelp(this, kHelpContext, language_, prompter_);
  modelType_->setFocus();
}

void ModelInfoDialog::onEntryChosen(int entry) {
  // The entry is a row of the list, hence within the table.
  limits_ = kBandTable[static_cast<std::size_t>(entry)].limits;
}

// The order of the questions matters: the save is offered only after the warning got OK, and a
// dialog given no keepUnsavedWork skips that step.
void ModelInfoDialog::confirm() {
  const Prompt question{QMessageBox::Warning, UiText(TextId::WarningTitle, language_),
                        UiText(TextId::DataWillBeChanged, language_),
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton};
  // Declining the change, or the save of unsaved work, leaves the document as it was.
  if (prompter_.ask(this, question) != QMessageBox::Ok ||
      (keepUnsavedWork_ && !keepUnsavedWork_())) {
    modelType_->setCurrentIndex(openedEntry_);
    // Set by hand, since setting the index back does not run onEntryChosen().
    limits_ = openedLimits_;
    reject();
    return;
  }
  ApplyModelChange(document_, modelType_->currentIndex(), limits_);
  // Set before accept(), so that whatever reacts to the dialog closing already finds changed()
  // true.
  changed_ = true;
  accept();
}

}  // namespace zr518
