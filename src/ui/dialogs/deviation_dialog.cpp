// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/deviation_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "model/settings_record.h"
#include "ui/common/cell_value_editor.h"
#include "ui/common/frequency_keys.h"
#include "ui/common/help_context.h"
#include "ui/common/icons.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/typed_box.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {
namespace {

// Design geometry in twips.
constexpr int kClientWidth = 10110;
constexpr int kClientHeight = 7545;
// Each grid starts 120 twips inside a frame 9975 wide, so this width leaves the same 120 at the
// right: 120 + 9735 + 120.
constexpr int kGridWidth = 9735;
constexpr int kGridHeight = 600;
// Tones take columns 1 to kDeviationTones, so a tone's index in the tables and texts is its column
// minus 1.
constexpr int kLabelColumn = 0;

QString Latin1(std::string_view text) {
  // The length goes along because a string_view need not end in a null character.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A half goes to the even neighbour, as the layout always had it.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Keys a value box leaves to its own editing: caret movement, deletion, help.
bool IsEditingKey(const QKeyEvent* key) {
  const int k = key->key();
  if (!IsCaretOrDeleteKey(key) && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_F1)
    return false;
  // Shift is let through for selecting with the caret keys and for Backtab. The same key with Ctrl
  // fails here and is then refused by RefuseTyped.
  return HeldModifiers(key) == Qt::NoModifier || HeldModifiers(key) == Qt::ShiftModifier;
}

// Whether a typed character may enter a value box: three digits at most unless it replaces a
// selection; everything else (letters, the point, pasting shortcuts) is refused.
bool RefuseTyped(const QKeyEvent* key, const QLineEdit* box) {
  // True means refused: eventFilter returns this result as it is, and a true there keeps the key
  // from the box.
  if (IsEditingKey(key)) return false;
  const QString text = key->text();
  if (HeldModifiers(key) & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
  // Keys that produce no single character, such as function keys, are refused; Shift pressed alone
  // passes.
  if (text.size() != 1) return key->key() != Qt::Key_Shift;
  const QChar c = text.at(0);
  // The range is tested before the cast, which would otherwise cut a wider code down to an ASCII
  // one: U+0131 would become 0x31, the digit 1.
  return c.unicode() >= 0x80 ||
         !DeviationCharacterAccepted(static_cast<char>(c.unicode()),
                                     static_cast<std::size_t>(box->text().size()),
                                     box->hasSelectedText());
}

// RefuseTyped sees key presses only, so the context menu, drag and drop and input methods, which
// bring in text by other ways, are turned off here.
void SetUpValueBox(QLineEdit* box) {
  box->setAlignment(Qt::AlignCenter);
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setAcceptDrops(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

}  // namespace

DeviationDialog::DeviationDialog(Document& document, Prompter& prompter, QString portName,
                                 TransportFactory transports, Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      document_(document),
      prompter_(prompter),
      portName_(std::move(portName)),
      transports_(std::move(transports)),
      language_(language) {
  auto text = [this](TextId id) { return UiText(id, language_); };
  setObjectName(QString::fromLatin1(objname::kDeviationDialog));
  setModal(true);
  setWindowTitle(text(TextId::QtDqtDeviation));
  setWindowIcon(MakeIcon(ToolIcon::Application));
  setFixedSize(TwipsSize(kClientWidth, kClientHeight, this));

  auto* frame = new QGroupBox(text(TextId::QtDeviation), this);
  frame->setObjectName(QString::fromLatin1(objname::kDeviationFrame));
  frame->setGeometry(TwipsRect(120, 120, 9975, 5775, this));
  // The grids must exist before the frame and window widths are settled below, since a grid may
  // come out wider than its design size.
  buildGrids(frame);
  // A grid wider than its design size (a large font) widens the frame and the window with it.
  const int margin = TwipsToPixels(120, this);
  // QRect::right() is x + width - 1, hence the + 1. The first grid stands for all of them: they
  // share the same left edge and the same width calculation.
  frame->resize(std::max(frame->width(), grids_.front()->geometry().right() + 1 + margin),
                frame->height());
  setFixedSize(std::max(width(), frame->geometry().right() + 1 + margin), height());

  auto* dqtLabel = new QLabel(text(TextId::DqtDeviation), this);
  dqtLabel->setObjectName(QString::fromLatin1(objname::kDeviationDqtLabel));
  dqtLabel->move(TwipsToPixels(480, this), TwipsToPixels(6285, this));
  dqtLabel->adjustSize();
  dqtBox_ = new QLineEdit(this);
  dqtBox_->setObjectName(QString::fromLatin1(objname::kDeviationDqt));
  dqtBox_->setGeometry(TwipsRect(1920, 6240, 1095, 270, this));
  // A font taller than the design's 270 twips raises the box, and this has to happen before the
  // label is centred on the box's height.
  dqtBox_->setMinimumHeight(dqtBox_->sizeHint().height());
  // The label sits level with the box, wherever its text ends.
  dqtLabel->move(dqtLabel->x(), dqtBox_->y() + (dqtBox_->height() - dqtLabel->height()) / 2);
  // A caption long enough to reach the box is moved left, so that it ends 60 twips before it.
  if (dqtLabel->geometry().right() >= dqtBox_->x()) {
    dqtLabel->move(dqtBox_->x() - dqtLabel->width() - TwipsToPixels(60, this), dqtLabel->y());
  }
  dqtLabel->setBuddy(dqtBox_);
  SetUpValueBox(dqtBox_);
  // The filter commits the value on Enter and on leaving the box, restores it on Escape and
  // refuses unwanted characters.
  dqtBox_->installEventFilter(this);

  busyLabel_ = new QLabel(this);
  busyLabel_->setObjectName(QString::fromLatin1(objname::kDeviationBusy));
  busyLabel_->setAlignment(Qt::AlignCenter);
  busyLabel_->setAutoFillBackground(true);
  QPalette busy = busyLabel_->palette();
  busy.setColor(QPalette::Window, Qt::white);
  busy.setColor(QPalette::WindowText, Qt::red);
  busyLabel_->setPalette(busy);
  QFont busyFont = busyLabel_->font();
  busyFont.setPointSize(18);
  busyLabel_->setFont(busyFont);
  QRect busyRect = TwipsRect(6000, 6240, 2295, 375, this);
  // Both captions are measured in the 18 point font, so the label is large enough for whichever
  // setBusy shows and needs no resizing later.
  for (const TextId id : {TextId::NowReading, TextId::NowWriting}) {
    busyLabel_->setText(text(id));
    busyRect.setWidth(std::max(busyRect.width(), busyLabel_->sizeHint().width()));
    busyRect.setHeight(std::max(busyRect.height(), busyLabel_->sizeHint().height()));
  }
  busyLabel_->setGeometry(busyRect);
  busyLabel_->hide();

  struct ButtonPlace {
    Button index;
    TextId caption;
    int x;
  };
  // Listed from left to right, which is not the order of the enum: Apply stands third but has
  // index 3, Close stands last but has index 2. Object names and slots of buttons_ follow the
  // enum.
  const ButtonPlace places[] = {{Read, TextId::ToolRead, 600},
                                {Write, TextId::ToolWrite, 2760},
                                {Apply, TextId::Apply, 6000},
                                {Close, TextId::Close, 8160}};
  for (const ButtonPlace& place : places) {
    auto* button = new QPushButton(text(place.caption), this);
    button->setObjectName(QStringLiteral("%1_%2")
                              .arg(QLatin1String(objname::kDeviationButton))
                              .arg(static_cast<int>(place.index)));
    QRect rect = TwipsRect(place.x, 6840, 1575, 420, this);
    rect.setWidth(std::max(rect.width(), button->sizeHint().width()));
    button->setGeometry(rect);
    // Enter in a grid opens its editor; it never presses a button.
    button->setAutoDefault(false);
    buttons_[static_cast<std::size_t>(place.index)] = button;
  }
  // A read asks nothing about pending edits: once its rows are merged into the image, loadTables
  // fills the grids from there and replaces them.
  connect(buttons_[Read], &QPushButton::clicked, this, [this] {
    cellEditor_->commitEdit();
    startTransfer(Conversation::DeviationRead);
  });
  // The session is built from the document's image, not from the grids, so edits have to be
  // settled first. Yes stores them and sends them, No sends the image as it was, Cancel sends
  // nothing. The DQT box is committed explicitly because a click need not take the focus from it.
  connect(buttons_[Write], &QPushButton::clicked, this, [this] {
    cellEditor_->commitEdit();
    commitDqt();
    if (settleChanges()) startTransfer(Conversation::DeviationWrite);
  });
  connect(buttons_[Apply], &QPushButton::clicked, this, [this] {
    cellEditor_->commitEdit();
    commitDqt();
    if (changed_) settleChanges();
  });
  connect(buttons_[Close], &QPushButton::clicked, this, [this] { close(); });

  // Each call puts its second widget right after its first, so the chain has to be built in this
  // order.
  QWidget::setTabOrder(grids_.back(), dqtBox_);
  QWidget::setTabOrder(dqtBox_, buttons_[Read]);
  QWidget::setTabOrder(buttons_[Read], buttons_[Write]);
  QWidget::setTabOrder(buttons_[Write], buttons_[Apply]);
  QWidget::setTabOrder(buttons_[Apply], buttons_[Close]);
  InstallDialogHelp(this, HelpContext::DeviationWindow, language_, prompter_);

  // This comes last because it fills the grids and the DQT box and, through setBusy, touches the
  // busy label and all four buttons.
  loadTables();
  grids_.front()->setFocus();
}

DeviationDialog::~DeviationDialog() {
  // Cancelling is enough here: the session is a child of the dialog, and QObject deletes it.
  // closeEvent has already cleared the pointer if the window was closed first.
  if (session_ != nullptr) session_->cancel();
}

void DeviationDialog::buildGrids(QWidget* frame) {
  const int width = kGridWidth;
  // The design widths, or wider where a label or tone would not fit in the font in use.
  const QFontMetrics metrics = fontMetrics();
  // The design width is 2 * 9735 / 18 - 250 = 831.67, rounded to 832 twips.
  const int labelWidth =
      std::max(TwipsToPixels(RoundHalfEven(2.0 * width / 18 - 250), this),
               metrics.horizontalAdvance(QStringLiteral("000-000")) + TwipsToPixels(180, this));
  // The design width is 9735 / 18 + 15 = 555.83, rounded to 556 twips.
  const int valueWidth =
      std::max(TwipsToPixels(RoundHalfEven(width / 18.0 + 15), this),
               metrics.horizontalAdvance(QStringLiteral("000.0")) + TwipsToPixels(120, this));
  for (int k = 0; k < kDeviationSegments; ++k) {
    auto* grid = new QTableWidget(1, kDeviationTones + 1, frame);
    grid->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(objname::kDeviationGrid)).arg(k));
    // The step equals the grid height, so the grids touch: the first spans 240 to 840 twips, the
    // second starts at 840.
    QRect place = TwipsRect(120, 240 + 600 * k, kGridWidth, kGridHeight, this);
    place.setWidth(std::max(place.width(),
                            2 * grid->frameWidth() + labelWidth + kDeviationTones * valueWidth));
    grid->setGeometry(place);
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt's own item editors stay off; cells are edited through the CellValueEditor attached below.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No highlight: nine current cells would look like nine selections and hide the red of 0.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // With this off, Tab leaves the grid for the next control instead of walking through its
    // cells.
    grid->setTabKeyNavigation(false);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    // Lowered before the column widths are set, so that the style's minimum cannot widen a narrow
    // column.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignCenter);
    grid->setColumnWidth(kLabelColumn, labelWidth);
    for (int c = 1; c <= kDeviationTones; ++c) grid->setColumnWidth(c, valueWidth);
    // Heading and value row share the grid's height.
    const int inner = grid->height() - 2 * grid->frameWidth();
    // The row takes what the halving leaves, so no pixel is lost: an inner height of 41 gives 20
    // for the heading and 21 for the values.
    header->setFixedHeight(inner / 2);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setRowHeight(0, inner - inner / 2);
    grid->setHorizontalHeaderItem(kLabelColumn, new QTableWidgetItem);
    auto* label = new QTableWidgetItem;
    // Without flags the cell is disabled, so the active button colours are set explicitly below to
    // make it look like a heading and not greyed out.
    label->setFlags(Qt::NoItemFlags);
    label->setTextAlignment(Qt::AlignCenter);
    label->setForeground(palette().brush(QPalette::Active, QPalette::ButtonText));
    label->setBackground(palette().brush(QPalette::Active, QPalette::Button));
    grid->setItem(0, kLabelColumn, label);
    for (int c = 1; c <= kDeviationTones; ++c) {
      grid->setHorizontalHeaderItem(c, new QTableWidgetItem);
      auto* value = new QTableWidgetItem;
      value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      value->setTextAlignment(Qt::AlignCenter);
      grid->setItem(0, c, value);
    }
    // Setting the cell from here emits the signal once more, but with column 1, which fails the
    // test and ends the recursion.
    connect(grid, &QTableWidget::currentCellChanged, this, [grid](int row, int column) {
      // The segment label is a heading: it never becomes current.
      if (row >= 0 && column == kLabelColumn) grid->setCurrentCell(row, 1);
    });
    grids_[static_cast<std::size_t>(k)] = grid;
  }
  // One editor serves all grids, so the rules receive a model index and use segmentOf to find
  // which grid it belongs to.
  CellValueEditor::Rules rules;
  rules.boxName = objname::kDeviationCellEditor;
  rules.editable = [this](const QModelIndex& cell) {
    return cellTakesEdit(segmentOf(cell), cell.column());
  };
  rules.openingText = [](const QKeyEvent* key) {
    // The decimal point would only make a cell that stores 0: it opens nothing.
    const QString typed = FrequencyKeyCharacter(key);
    return typed == QStringLiteral(".") ? QString() : typed;
  };
  rules.boxKey = [](QLineEdit* box, const QKeyEvent* key) { return RefuseTyped(key, box); };
  rules.commit = [this](const QModelIndex& cell, const QString& typed) {
    takeCellText(segmentOf(cell), cell.column(), typed);
  };
  // Enter moves one tone to the right; after the last column an invalid index says that there is
  // no next cell.
  rules.cellAfterEnter = [](const QModelIndex& cell) {
    return cell.column() < kDeviationTones ? cell.siblingAtColumn(cell.column() + 1)
                                           : QModelIndex();
  };
  cellEditor_ = new CellValueEditor(std::move(rules), frame);
  for (QTableWidget* grid : grids_) cellEditor_->attach(grid);
}

// Runs at construction and again after a completed read, which may have changed the model digit
// and with it the tables, labels and tone counts. tables_ has to be set first, since setBusy,
// reloadValues and paintCell all depend on it.
void DeviationDialog::loadTables() {
  tables_ = DeviationTablesFor(Settings(document_.image()).modelCode());
  for (int k = 0; k < kDeviationSegments; ++k) {
    QTableWidget* grid = grids_[static_cast<std::size_t>(k)];
    const DeviationSegment* segment =
        tables_ != nullptr ? &tables_->segments[static_cast<std::size_t>(k)] : nullptr;
    grid->item(0, kLabelColumn)->setText(segment ? Latin1(segment->label) : QString());
    for (int c = 1; c <= kDeviationTones; ++c) {
      // A segment may have fewer tones than the grid has columns; the columns beyond toneCount get
      // an empty heading, and paintCell shows them as locked.
      const bool tone = segment != nullptr && c <= segment->toneCount;
      grid->horizontalHeaderItem(c)->setText(
          tone ? Latin1(segment->tones[static_cast<std::size_t>(c - 1)]) : QString());
    }
  }
  // Without tables (a model digit other than 1 or 2) nothing can be shown or stored: only a
  // read, which brings the radio's own digit, is offered.
  dqtBox_->setEnabled(tables_ != nullptr);
  setBusy(false);
  reloadValues();
}

void DeviationDialog::reloadValues() {
  if (tables_ != nullptr) {
    showTexts(LoadDeviationTexts(document_.image(), *tables_));
  } else {
    showTexts(DeviationTexts{});
  }
  // Every grid goes back to its first tone, column 1, because column 0 holds the label.
  for (QTableWidget* grid : grids_) grid->setCurrentCell(0, 1);
}

void DeviationDialog::showTexts(const DeviationTexts& texts) {
  for (int k = 0; k < kDeviationSegments; ++k) {
    for (int c = 1; c <= kDeviationTones; ++c) {
      // The text goes in before paintCell, which reads the item's text to choose the colour.
      grids_[static_cast<std::size_t>(k)]->item(0, c)->setText(QString::fromStdString(
          texts.qt[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)]));
      paintCell(k, c);
    }
  }
  // Set before commitDqt, which compares the box with it: an old value here would make freshly
  // loaded text count as a user's change.
  dqtOriginal_ = QString::fromStdString(texts.dqt);
  dqtBox_->setText(dqtOriginal_);
  commitDqt();
}

// Reads what the cells show, so text still in an open cell editor is not included; the Write and
// Apply handlers call commitEdit before they get here.
DeviationTexts DeviationDialog::currentTexts() const {
  DeviationTexts texts;
  for (int k = 0; k < kDeviationSegments; ++k) {
    for (int c = 1; c <= kDeviationTones; ++c) {
      texts.qt[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)] =
          grids_[static_cast<std::size_t>(k)]->item(0, c)->text().toStdString();
    }
  }
  texts.dqt = dqtBox_->text().toStdString();
  return texts;
}

void DeviationDialog::paintCell(int segment, int column) {
  QTableWidgetItem* item = grids_[static_cast<std::size_t>(segment)]->item(0, column);
  const bool locked = tables_ == nullptr ||
                      column > tables_->segments[static_cast<std::size_t>(segment)].toneCount ||
                      tables_->mirrorsSegment0[static_cast<std::size_t>(segment)];
  QColor colour = palette().color(QPalette::Base);
  // Locked wins over zero: a cell past the segment's tones, or one that mirrors segment 0, is grey
  // even when its value is 0.
  if (locked) {
    colour = palette().color(QPalette::Disabled, QPalette::Text);
  } else if (DeviationValueIsZero(item->text().toStdString())) {
    colour = Qt::red;
  }
  item->setBackground(colour);
}

bool DeviationDialog::cellTakesEdit(int segment, int column) const {
  return tables_ != nullptr && DeviationCellEditable(*tables_, segment, column - 1);
}

int DeviationDialog::segmentOf(const QModelIndex& cell) const {
  // Every grid has a single row and the same columns, so only the model, of which each
  // QTableWidget has its own, tells the segments apart. An index from no grid yields 0.
  for (int k = 0; k < kDeviationSegments; ++k)
    if (grids_[static_cast<std::size_t>(k)]->model() == cell.model()) return k;
  return 0;
}

// Relies on cellTakesEdit having refused the cell when there are no tables, because the mirror
// loop uses tables_ unchecked. The typed text is put into its committed form first, so only a
// difference in that form sets changed_.
void DeviationDialog::takeCellText(int segment, int column, const QString& typed) {
  const QString text = QString::fromStdString(CommitDeviationText(typed.toStdString()));
  QTableWidgetItem* item = grids_[static_cast<std::size_t>(segment)]->item(0, column);
  if (text != item->text()) changed_ = true;
  item->setText(text);
  paintCell(segment, column);
  if (segment == 0) {
    for (int k = 1; k < kDeviationSegments; ++k) {
      // Mirrored cells are painted as locked and follow segment 0 here, which keeps the display in
      // step without a reload.
      if (!tables_->mirrorsSegment0[static_cast<std::size_t>(k)]) continue;
      grids_[static_cast<std::size_t>(k)]->item(0, column)->setText(text);
      paintCell(k, column);
    }
  }
}

void DeviationDialog::commitDqt() {
  const QString text = QString::fromStdString(CommitDeviationText(dqtBox_->text().toStdString()));
  // QLineEdit::setText moves the caret and clears the undo history, so it is called only when the
  // text really differs.
  if (text != dqtBox_->text()) dqtBox_->setText(text);
  QPalette colours = dqtBox_->palette();
  // The normal colour comes from the dialog's palette, because the box's own base colour may still
  // be red from an earlier 0.
  colours.setColor(QPalette::Base, DeviationValueIsZero(text.toStdString())
                                       ? QColor(Qt::red)
                                       : palette().color(QPalette::Base));
  dqtBox_->setPalette(colours);
  // The comparison is with the text last loaded from the image, not with the previous commit.
  if (text != dqtOriginal_) changed_ = true;
}

// True means the caller may go on, after Yes and No alike; No first puts the image's values back.
// Cancel keeps the edits on screen. Since changed_ is never reset, the question comes again at
// each later Write or Apply.
bool DeviationDialog::settleChanges() {
  if (!changed_) return true;
  const QMessageBox::StandardButton answer = prompter_.ask(
      this, Prompt{QMessageBox::Question, ProductName(), UiText(TextId::ApplyChanges, language_),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes});
  if (answer == QMessageBox::Yes) {
    applyToImage();
  } else if (answer == QMessageBox::No) {
    reloadValues();
  } else {
    return false;
  }
  return true;
}

void DeviationDialog::applyToImage() {
  if (tables_ == nullptr) return;
  ApplyDeviationToImage(document_.image(), *tables_, currentTexts());
  // Emitted after the image has been changed, so a receiver finds the new values in it.
  Q_EMIT imageChanged();
}

// Write and Apply also need tables, so ending a transfer does not enable them when the model digit
// has none. Close is disabled while busy, but Escape still closes the window, and closeEvent then
// ends the session.
void DeviationDialog::setBusy(bool busy, TextId label) {
  busyLabel_->setText(UiText(label, language_));
  busyLabel_->setVisible(busy);
  buttons_[Read]->setEnabled(!busy);
  buttons_[Close]->setEnabled(!busy);
  buttons_[Write]->setEnabled(!busy && tables_ != nullptr);
  buttons_[Apply]->setEnabled(!busy && tables_ != nullptr);
}

bool DeviationDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != dqtBox_) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key)) {
      commitDqt();
      FocusNext(dqtBox_);
      // Enter is used up here, so it does not travel on to the dialog.
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // Escape in the box only brings back the loaded value. Without the return of true the key
      // would go on to keyPressEvent and close the window.
      dqtBox_->setText(dqtOriginal_);
      dqtBox_->selectAll();
      return true;
    }
    return RefuseTyped(key, dqtBox_);
  }
  // The event itself is passed on, because the box still has to do its own work on losing the
  // focus.
  if (event->type() == QEvent::FocusOut) commitDqt();
  return false;
}

void DeviationDialog::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window as Close does; while a conversation runs it is ended first.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // close() leads to closeEvent, where a running session is cancelled, instead of leaving the
    // key to QDialog's own reject().
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void DeviationDialog::closeEvent(QCloseEvent* event) {
  // The port is closed whenever the window goes, whatever was running.
  if (session_ != nullptr) {
    session_->cancel();
    session_->deleteLater();
    // The null pointer also stops an onFinished or onFailed still waiting in the event loop: both
    // return at once when there is no session.
    session_ = nullptr;
  }
  cellEditor_->cancelEdit();
  QDialog::closeEvent(event);
}

}  // namespace zr518
