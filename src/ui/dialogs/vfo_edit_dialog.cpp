// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/vfo_edit_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "edit/vfo_dialog_rules.h"
#include "model/channel_table.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/typed_box.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/channel_settings_panel.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/edit_dialog_support.h"

namespace zr518 {

namespace {

// The initializer is positional, so the names must stay in the field order of
// ChannelSettingsNames; swapping two would give two widgets each other's object name.
constexpr ChannelSettingsNames kSharedNames{objname::kVfoEditDecode, objname::kVfoEditEncode,
                                            objname::kVfoEditPower,  objname::kVfoEditWideNarrow,
                                            objname::kVfoEditOption, objname::kVfoEditBeatShift,
                                            objname::kVfoEditVox,    objname::kVfoEditBcl};

}  // namespace

// The working half of the dialog. build() creates the widgets and show() fills them from the
// image. The two validators rewrite a frequency box with its corrected value when it is left, when
// the step changes and again in store(), which gathers everything into one entry and writes it.
class VfoEditDialog::Private {
 public:
  Private(VfoEditDialog* dialog, Document& document, Prompter& prompter, Language language)
      : q(dialog),
        document(document),
        prompter(prompter),
        language(language),
        panel(dialog, language, kSharedNames),
        leave([this](QLineEdit* box) { box == rxBox ? validateReceive() : validateOffset(); }) {}

  void build();
  void show();
  void validateReceive();
  void validateOffset();
  void stepChosen();
  void store();
  // With nothing selected currentIndex() is -1, which is treated as the first step.
  int raster() const { return RasterForStep(std::max(0, stepList->currentIndex())); }

  VfoEditDialog* q;
  Document& document;
  Prompter& prompter;
  Language language;

  QLineEdit* rxBox = nullptr;
  QLineEdit* offsetBox = nullptr;
  ChannelSettingsPanel panel;
  LeaveValidation leave;
  QComboBox* stepList = nullptr;
  QComboBox* duplexList = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  QString openingRxText;  // what an emptied receive box falls back to at OK
  // Set while show() fills the widgets, so that stepChosen() ignores the change of list position.
  bool showing = false;
  // Set while a box is being corrected; a validation that starts in the meantime, for instance
  // because the warning takes the focus, returns at once.
  bool validating = false;
};

VfoEditDialog::VfoEditDialog(Document& document, Prompter& prompter, Language language,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      d_(std::make_unique<Private>(this, document, prompter, language)) {
  setObjectName(QLatin1String(objname::kVfoEditDialog));
  setModal(true);
  setWindowIcon(MakeIcon(ToolIcon::Application));
  // Runs here and not in the constructor of Private because the event filters it installs end up
  // in eventFilter(), which needs d_ to be set.
  d_->build();
  d_->show();
}

// Defined here, where Private is a complete type, as unique_ptr needs that to delete it.
VfoEditDialog::~VfoEditDialog() = default;

void VfoEditDialog::Private::build() {
  q->setWindowTitle(UiText(TextId::Vfo, language) + UiText(TextId::EditSuffix, language));

  auto* frame = new QGroupBox(UiText(TextId::Vfo, language), q);
  frame->setObjectName(QLatin1String(objname::kVfoEditFrame));
  auto* grid = new QGridLayout(frame);

  rxBox = new QLineEdit(frame);
  rxBox->setObjectName(QLatin1String(objname::kVfoEditReceive));
  offsetBox = new QLineEdit(frame);
  offsetBox->setObjectName(QLatin1String(objname::kVfoEditOffset));
  for (QLineEdit* box : {rxBox, offsetBox}) {
    SetUpFrequencyBox(box);
    box->installEventFilter(q);
    leave.check(box);
  }
  panel.addLabel(grid, TextId::RxFreq, rxBox, 0, 0);
  panel.addLabel(grid, TextId::OffsetFreq, offsetBox, 0, 2);

  panel.addToneRow(grid, 1);
  stepList = panel.addList(grid, objname::kVfoEditStep, TextId::Step, 2, 0);
  // The list position itself is stored as the step and passed to RasterForStep(), so the items
  // must keep the order of kStepList.
  for (std::string_view step : kStepList)
    stepList->addItem(QString::fromLatin1(step.data(), static_cast<qsizetype>(step.size())));
  duplexList = panel.addList(grid, objname::kVfoEditDuplex, TextId::Duplex, 2, 2);
  // Positions 0, 1 and 2 are cast directly to and from Duplex, so this order is part of the
  // record's meaning.
  duplexList->addItems({UiText(TextId::Off, language), UiText(TextId::Plus, language),
                        UiText(TextId::Minus, language)});
  panel.addPowerRow(grid, 3);
  panel.addOptionRow(grid, 4);
  panel.addVoxBclRow(grid, 5, 2);

  OkCancelRow row{UiText(TextId::Ok, language), UiText(TextId::Cancel, language)};
  row.designSize = false;
  const OkCancelButtons buttons = NewOkCancelRow(q, row);
  okButton = buttons.ok;
  cancelButton = buttons.cancel;
  // A click on Cancel leaves the box being typed in unchecked: nothing of it is kept anyway.
  cancelButton->setFocusPolicy(Qt::TabFocus);
  QObject::connect(buttons.box, &QDialogButtonBox::accepted, q, &QDialog::accept);
  QObject::connect(buttons.box, &QDialogButtonBox::rejected, q, &QDialog::reject);

  auto* layout = new QVBoxLayout(q);
  layout->addWidget(frame);
  layout->addWidget(buttons.box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* order[] = {rxBox,        offsetBox,       panel.decode, panel.encode,  stepList,
                      panel.vox,    duplexList,      panel.bcl,    panel.txPower, panel.wideNarrow,
                      panel.option, panel.beatShift, okButton,     cancelButton};
  // Links neighbours in pairs: 14 widgets give 13 links, and the i + 1 bound keeps the last one
  // from reading past the array.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QWidget::setTabOrder(order[i], order[i + 1]);

  // Connected after the list is filled, because adding the first item already moves the index from
  // -1 to 0 and would start a validation.
  QObject::connect(stepList, &QComboBox::currentIndexChanged, q, [this] { stepChosen(); });
  InstallDialogHelp(q, HelpContext::VfoEditDialog, language, prompter);
}

void VfoEditDialog::Private::show() {
  const VfoDialogEntry entry = ReadVfoDialog(document.image());
  // Without this, selecting the stored step would snap both boxes and could raise a warning before
  // the user has touched anything.
  showing = true;
  rxBox->setText(QString::fromStdString(FormatMHz(entry.rx)));
  offsetBox->setText(QString::fromStdString(FormatMHz(entry.offset)));
  panel.show(entry.settings);
  stepList->setCurrentIndex(entry.step);
  duplexList->setCurrentIndex(static_cast<int>(entry.duplex));
  showing = false;
  openingRxText = rxBox->text();
  rxBox->setFocus();
}

void VfoEditDialog::Private::validateReceive() {
  // An empty box is left alone so the user can clear it and move on; store() decides what empty
  // means.
  if (validating || rxBox->text().isEmpty()) return;
  validating = true;
  const DialogFrequency rx =
      VfoDialogReceive(rxBox->text().toStdString(), document.bandLimits(), raster());
  // The warning comes before the box is rewritten, so the rejected text is still there while the
  // user reads it.
  if (rx.outOfRange) WarnUser(prompter, q, UiText(TextId::FrequencyOutOfRange, language));
  rxBox->setText(QString::fromStdString(FormatMHz(rx.value)));
  validating = false;
}

void VfoEditDialog::Private::validateOffset() {
  if (validating || offsetBox->text().isEmpty()) return;
  validating = true;
  const DialogFrequency offset =
      VfoDialogOffset(offsetBox->text().toStdString(), document.maxOffset(), raster());
  if (offset.outOfRange) WarnUser(prompter, q, UiText(TextId::OffsetOutOfRange, language));
  offsetBox->setText(QString::fromStdString(FormatMHz(offset.value)));
  validating = false;
}

void VfoEditDialog::Private::stepChosen() {
  if (showing) return;
  // Both boxes move onto the new step's raster at once.
  validateReceive();
  validateOffset();
}

void VfoEditDialog::Private::store() {
  // A VFO without a receive frequency would sit at 0 MHz, outside every band: an emptied box
  // keeps the frequency the dialog opened with. Both boxes are checked again, so a value the
  // record held from elsewhere (or one typed and confirmed by a shortcut) is in range when stored.
  if (rxBox->text().isEmpty()) rxBox->setText(openingRxText);
  validateReceive();
  validateOffset();

  VfoDialogEntry entry;
  // Read back from the box, so what is stored is the corrected frequency that validation left
  // there.
  entry.rx = BoxFrequency(rxBox);
  // An emptied offset box means no offset, unlike the receive box, which gets its opening text
  // back.
  entry.offset = offsetBox->text().isEmpty() ? 0 : BoxFrequency(offsetBox);
  panel.read(entry.settings);
  entry.step = std::max(0, stepList->currentIndex());
  entry.duplex = static_cast<Duplex>(std::max(0, duplexList->currentIndex()));
  StoreVfoDialog(document.image(), entry);
}

// The boxes take any character (what counts is the number their text starts with): the shared
// rules are all there is.
bool VfoEditDialog::eventFilter(QObject* watched, QEvent* event) {
  return d_->leave.filter(watched, event) || QDialog::eventFilter(watched, event);
}

void VfoEditDialog::done(int result) {
  // OK, Cancel and Escape all arrive here through accept() or reject(). Storing comes before
  // QDialog::done(), so the image is up to date when the caller learns the result.
  d_->leave.done(result, [this] { d_->store(); });
  QDialog::done(result);
}

}  // namespace zr518
