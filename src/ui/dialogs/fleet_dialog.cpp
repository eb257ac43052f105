// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/fleet_dialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "edit/unit_message.h"
#include "link/fleet_report.h"
#include "link/port_names.h"
#include "sim/simulated_port_names.h"
#include "storage/backup_store.h"
#include "storage/data_file.h"
#include "storage/safe_file.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/transfer_dialog.h"

namespace zr518 {
namespace {

enum Column { kUnitColumn, kPortColumn, kStateColumn, kProgressColumn, kTimeLeftColumn, kColumns };

constexpr int kMostSimulatedRadios = 16;
constexpr int kMostRetries = 10;
constexpr int kLastUnit = 99999;  // as zr518-cli fleet write takes it
constexpr int kMostDealerRadios = 9999;

QLabel* BuddyLabel(TextId text, QWidget* buddy, Language language) {
  auto* label = new QLabel(UiText(text, language));
  label->setBuddy(buddy);
  return label;
}

QSpinBox* SpinBox(const char* name, int low, int high, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(QLatin1String(name));
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

QPushButton* Button(const char* name, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(QLatin1String(name));
  // Enter in a box must not start or end anything.
  button->setAutoDefault(false);
  return button;
}

// The roles of a port's row: the name a transfer is given, and how the list shows the port while
// the system has it.
constexpr int kPortNameRole = Qt::UserRole;
constexpr int kPortLabelRole = Qt::UserRole + 1;

QListWidgetItem* PortItem(const ListedPort& port) {
  auto* item = new QListWidgetItem(port.label);
  item->setData(kPortNameRole, port.name);
  item->setData(kPortLabelRole, port.label);
  item->setToolTip(port.name);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}

QString PortNameOf(const QListWidgetItem* item) { return item->data(kPortNameRole).toString(); }

}  // namespace

FleetDialog::FleetDialog(const Document& document, Prompter& prompter, TransportFactory transports,
                         Language language, QWidget* parent)
    : QDialog(parent),
      document_(document),
      prompter_(prompter),
      transports_(std::move(transports)),
      language_(language) {
  setObjectName(objname::kFleetDialog);
  setModal(true);
  setWindowTitle(UiText(TextId::FleetWrite, language));
  InstallDialogHelp(this, HelpContext::FleetWrite, language, prompter);

  auto* radios = new QGroupBox(UiText(TextId::FleetRadios, language));
  auto* radiosGrid = new QGridLayout(radios);
  buildPortList(radiosGrid);
  auto* options = new QGroupBox(UiText(TextId::FleetOptions, language));
  auto* optionsGrid = new QGridLayout(options);
  buildOptions(optionsGrid);
  buildTable();
  summary_ = new QLabel;
  summary_->setObjectName(objname::kFleetSummary);
  buildButtons();

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(radios, 1);
  top->addWidget(options, 2);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  layout->addWidget(summary_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {start_, cancel_, saveReport_}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  setRunning(false);
  resize(std::max(sizeHint().width(), TwipsToPixels(10800, this)),
         std::max(sizeHint().height(), TwipsToPixels(8400, this)));
}

FleetDialog::~FleetDialog() {
  // A window torn down with a job still running leaves no conversation behind.
  if (running()) job_->cancel();
}

void FleetDialog::buildPortList(QGridLayout* grid) {
  ports_ = new QListWidget;
  ports_->setObjectName(objname::kFleetPorts);
  portPoll_ = new QTimer(this);
  portPoll_->setInterval(kPortPollMs);
  connect(portPoll_, &QTimer::timeout, this, [this] { followPorts(); });
  followPorts();
  simulated_ = SpinBox(objname::kFleetSimulated, 0, kMostSimulatedRadios, 0);

  grid->addWidget(BuddyLabel(TextId::FleetPorts, ports_, language_), 0, 0, 1, 2);
  grid->addWidget(ports_, 1, 0, 1, 2);
  grid->addWidget(BuddyLabel(TextId::FleetSimulatedRadios, simulated_, language_), 2, 0);
  grid->addWidget(simulated_, 2, 1);
}

void FleetDialog::setPortSource(PortSource source, int pollMs) {
  portSource_ = std::move(source);
  portPoll_->setInterval(pollMs);
  followPorts();
}

void FleetDialog::followPorts() {
  // The list is fixed while a job runs: the job has the ports it was given.
  if (!running()) showPorts(ListedPorts(portSource_()));
}

// Brings the list to the ports the system has, in the order of the Communication Port menu: a
// port new to it comes in unchecked at its place; one gone leaves unless it is checked (the dealer
// chose it; the job says so if it cannot be opened). Checks, the current row and the rows in view
// stay as they were.
void FleetDialog::showPorts(const QList<ListedPort>& ports) {
  const auto rowOf = [this](const QString& name) {
    for (int i = 0; i < ports_->count(); ++i) {
      if (PortNameOf(ports_->item(i)) == name) return i;
    }
    return -1;
  };
  QListWidgetItem* top = ports_->itemAt(0, 0);
  bool moved = false;  // rows came or went: the rows in view may have shifted
  for (int i = ports_->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = ports_->item(i);
    const bool present = std::any_of(ports.begin(), ports.end(), [item](const ListedPort& port) {
      return port.name == PortNameOf(item);
    });
    if (present) continue;
    if (item->checkState() == Qt::Checked) {
      // Its cable may be out for a moment only: it stays, greyed and marked.
      showPortPresent(item, false);
      continue;
    }
    if (item == top) top = nullptr;
    delete ports_->takeItem(i);
    moved = true;
  }
  int next = 0;
  for (const ListedPort& port : ports) {
    if (const int row = rowOf(port.name); row >= 0) {
      // The same port may come back with another description (another cable on it).
      ports_->item(row)->setData(kPortLabelRole, port.label);
      showPortPresent(ports_->item(row), true);
      next = std::max(next, row + 1);
    } else {
      ports_->insertItem(next++, PortItem(port));
      moved = true;
    }
  }
  if (moved && top) ports_->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

// A port the system no longer has is greyed and says so; once the system has it again, it is shown
// as before. Nothing is set that has not changed, so a poll with no change repaints nothing.
void FleetDialog::showPortPresent(QListWidgetItem* item, bool present) const {
  const QString label = item->data(kPortLabelRole).toString();
  const QString text = present ? label : UiText(TextId::FleetPortAbsent, language_).arg(label);
  if (item->text() != text) item->setText(text);
  const QBrush brush =
      present ? QBrush() : ports_->palette().brush(QPalette::Disabled, QPalette::Text);
  if (item->foreground() != brush) item->setForeground(brush);
}

void FleetDialog::updatePortPoll() {
  const bool poll = isVisible() && !running();
  if (!poll) {
    portPoll_->stop();
  } else if (!portPoll_->isActive()) {
    portPoll_->start();
  }
}

void FleetDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Hidden, the list was not kept up to date.
  followPorts();
  updatePortPoll();
}

void FleetDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  updatePortPoll();
}

void FleetDialog::buildOptions(QGridLayout* grid) {
  backUp_ = new QCheckBox(UiText(TextId::FleetBackUpInto, language_));
  backUp_->setObjectName(objname::kFleetBackUp);
  backUpFolder_ = new QLineEdit;
  backUpFolder_->setObjectName(objname::kFleetBackUpFolder);
  browse_ = Button(objname::kFleetBrowse, UiText(TextId::FleetBrowse, language_));
  connect(browse_, &QPushButton::clicked, this, [this] { chooseFolder(); });
  connect(backUp_, &QCheckBox::toggled, this, [this] { setRunning(running()); });
  verify_ = new QCheckBox(UiText(TextId::FleetVerify, language_));
  verify_->setObjectName(objname::kFleetVerify);
  verify_->setChecked(true);
  message_ = new QLineEdit;
  message_->setObjectName(objname::kFleetMessage);
  // One line: a wrap could fall inside "{n:02}".
  auto* hint = new QLabel(UiText(TextId::FleetMessageHint, language_));
  firstUnit_ = SpinBox(objname::kFleetFirstUnit, 0, kLastUnit, 1);
  retries_ = SpinBox(objname::kFleetRetries, 0, kMostRetries, 0);
  keepGoing_ = new QCheckBox(UiText(TextId::FleetKeepGoing, language_));
  keepGoing_->setObjectName(objname::kFleetKeepGoing);
  count_ = SpinBox(objname::kFleetCount, 0, kMostDealerRadios, 0);
  count_->setSpecialValueText(UiText(TextId::FleetUntilCancelled, language_));
  connect(keepGoing_, &QCheckBox::toggled, this, [this] { setRunning(running()); });

  int row = 0;
  grid->addWidget(backUp_, row++, 0, 1, 3);
  grid->addWidget(backUpFolder_, row, 0, 1, 2);
  grid->addWidget(browse_, row++, 2);
  grid->addWidget(verify_, row++, 0, 1, 3);
  grid->addWidget(BuddyLabel(TextId::FleetMessage, message_, language_), row, 0);
  grid->addWidget(message_, row++, 1, 1, 2);
  grid->addWidget(hint, row++, 0, 1, 3);
  grid->addWidget(BuddyLabel(TextId::FleetFirstUnit, firstUnit_, language_), row, 0);
  grid->addWidget(firstUnit_, row++, 1);
  grid->addWidget(BuddyLabel(TextId::FleetRetries, retries_, language_), row, 0);
  grid->addWidget(retries_, row++, 1);
  grid->addWidget(keepGoing_, row, 0);
  grid->addWidget(count_, row++, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(row, 1);
}

void FleetDialog::buildTable() {
  table_ = new QTableWidget(0, kColumns);
  table_->setObjectName(objname::kFleetTable);
  table_->setHorizontalHeaderLabels(
      {UiText(TextId::FleetUnit, language_), UiText(TextId::FleetPort, language_),
       UiText(TextId::FleetState, language_), UiText(TextId::FleetProgress, language_),
       UiText(TextId::FleetTimeLeft, language_)});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setWordWrap(false);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(kStateColumn, QHeaderView::Stretch);
  header->setSectionResizeMode(kProgressColumn, QHeaderView::Fixed);
  header->resizeSection(kProgressColumn, TwipsToPixels(2400, this));
  // Room for the header and the widest usual entry, with air on both sides; a longer port name
  // widens its column when its row comes (widenColumns).
  const QString samples[] = {QString::number(kLastUnit), QStringLiteral("/dev/ttyUSB0"), QString(),
                             QString(), QStringLiteral("00:00")};
  const QFontMetrics metrics(table_->font());
  const int air = 2 * metrics.averageCharWidth();
  for (int column : {kUnitColumn, kPortColumn, kTimeLeftColumn}) {
    header->resizeSection(column, std::max(header->sectionSizeHint(column),
                                           metrics.horizontalAdvance(samples[column])) +
                                      air);
  }
}

// A cell wider than its column (a port under a long path, say) makes the column wider; no column
// gets narrower, so the dealer's own widths stay.
void FleetDialog::widenColumns(int row) {
  QHeaderView* header = table_->horizontalHeader();
  const QFontMetrics metrics(table_->font());
  for (int column : {kUnitColumn, kPortColumn, kTimeLeftColumn}) {
    const int wanted = metrics.horizontalAdvance(table_->item(row, column)->text()) +
                       2 * metrics.averageCharWidth();
    if (wanted > header->sectionSize(column)) header->resizeSection(column, wanted);
  }
}

void FleetDialog::buildButtons() {
  start_ = Button(objname::kFleetStart, UiText(TextId::FleetStart, language_));
  cancel_ = Button(objname::kFleetCancel, UiText(TextId::Cancel, language_));
  saveReport_ = Button(objname::kFleetSaveReport, UiText(TextId::FleetSaveReport, language_));
  close_ = Button(objname::kFleetClose, UiText(TextId::Close, language_));
  connect(start_, &QPushButton::clicked, this, [this] { start(); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (running()) job_->cancel();
  });
  connect(saveReport_, &QPushButton::clicked, this, [this] { saveReport(); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
}

void FleetDialog::setBackUp(bool on, const QString& folder) {
  backUp_->setChecked(on);
  backUpFolder_->setText(folder);
}

QString FleetDialog::backUpFolder() const { return backUpFolder_->text().trimmed(); }

bool FleetDialog::running() const { return job_ && job_->running(); }

QStringList FleetDialog::chosenPorts() const {
  QStringList ports;
  for (int i = 0; i < ports_->count(); ++i) {
    const QListWidgetItem* item = ports_->item(i);
    if (item->checkState() == Qt::Checked) ports << PortNameOf(item);
  }
  for (int n = 1; n <= simulated_->value(); ++n) ports << SimulatedPortName(n);
  return ports;
}

std::optional<FleetOptions> FleetDialog::chosenOptions() {
  FleetOptions options;
  if (backUp_->isChecked()) {
    if (backUpFolder().isEmpty()) {
      warn(UiText(TextId::FleetNoBackUpFolder, language_));
      return std::nullopt;
    }
    options.save = [store = BackUpStore(QFile::encodeName(backUpFolder()).toStdString())](
                       const RadioImage& held, const QString& port, int unit) {
      return store.keep(held, BackUpOf::Unit(port.toStdString(), unit));
    };
  }
  options.verify = verify_->isChecked();
  options.retries = retries_->value();
  options.timing = timing_;
  options.firstUnit = firstUnit_->value();
  options.keepGoing = keepGoing_->isChecked();
  options.count = options.keepGoing ? count_->value() : 0;
  // The job checks every unit's message before it sends anything and says why it will not.
  std::optional<std::u32string> pattern;
  if (!message_->text().isEmpty()) pattern = message_->text().toStdU32String();
  options.prepare = [pattern](const RadioImage& source, int unit) {
    return FleetUnitImage(source, pattern, unit);
  };
  return options;
}

void FleetDialog::start() {
  if (running()) return;
  const QStringList ports = chosenPorts();
  if (ports.isEmpty()) {
    warn(UiText(TextId::FleetNoPorts, language_));
    return;
  }
  std::optional<FleetOptions> options = chosenOptions();
  if (!options) return;
  table_->setRowCount(0);
  // The job works on a copy of the image: the document is the source and stays as it is.
  job_ = std::make_unique<FleetJob>(ports, document_.image(), std::move(*options), transports_);
  connect(job_.get(), &FleetJob::radioAdded, this, [this](int index) { addRow(index); });
  connect(job_.get(), &FleetJob::radioStateChanged, this, [this](int index, FleetState) {
    showRow(index);
    showSummary();
  });
  connect(job_.get(), &FleetJob::radioProgress, this,
          [this](int index, int, int) { showRow(index); });
  connect(job_.get(), &FleetJob::finished, this, [this] { finished(); });
  job_->start();
  setRunning(true);
  showSummary();
}

void FleetDialog::addRow(int index) {
  table_->setRowCount(std::max(table_->rowCount(), index + 1));
  for (int column = 0; column < kColumns; ++column) {
    if (column == kProgressColumn) continue;
    auto* item = new QTableWidgetItem;
    if (column == kUnitColumn || column == kTimeLeftColumn) {
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    table_->setItem(index, column, item);
  }
  auto* bar = new QProgressBar;
  bar->setTextVisible(false);
  table_->setCellWidget(index, kProgressColumn, bar);
  showRow(index);
  // A row's unit and port never change, and its time left fits "00:00": measured once, here, not
  // at each step of its progress.
  widenColumns(index);
  table_->scrollToItem(table_->item(index, kUnitColumn));
}

void FleetDialog::showRow(int index) {
  const FleetRadio& r = job_->radios()[static_cast<std::size_t>(index)];
  table_->item(index, kUnitColumn)->setText(QString::number(r.unit));
  table_->item(index, kPortColumn)->setText(r.port);
  const QString state = FromUtf8(Render(FleetStatePhrase(r.state, r.cause), language_));
  table_->item(index, kStateColumn)->setText(state);
  // A long cause is read whole in the tooltip.
  table_->item(index, kStateColumn)->setToolTip(state);
  auto* bar = qobject_cast<QProgressBar*>(table_->cellWidget(index, kProgressColumn));
  bar->setRange(0, std::max(r.total, 1));
  bar->setValue(std::min(r.done, r.total));
  const qint64 left = r.finished() ? -1 : r.msLeft();
  table_->item(index, kTimeLeftColumn)->setText(left < 0 ? QString() : MinutesAndSeconds(left));
}

void FleetDialog::showSummary() {
  const std::vector<FleetRadio>& radios = job_->radios();
  const auto done = std::count_if(radios.begin(), radios.end(), [](auto& r) { return r.ok(); });
  const auto failed = std::count_if(radios.begin(), radios.end(),
                                    [](auto& r) { return r.state == FleetState::Failed; });
  summary_->setText(UiText(TextId::FleetSummary, language_).arg(done).arg(failed));
}

void FleetDialog::finished() {
  for (int i = 0; i < table_->rowCount(); ++i) showRow(i);
  showSummary();
  setRunning(false);
  // Nothing was sent: a message that does not fit a unit, say.
  if (!job_->jobFailure().empty()) {
    const QString why = FromUtf8(Render(job_->jobFailure(), language_));
    summary_->setText(why);
    warn(why);
  }
  Q_EMIT jobFinished();
}

void FleetDialog::setRunning(bool running) {
  for (QWidget* choice : std::initializer_list<QWidget*>{
           ports_, simulated_, backUp_, verify_, message_, firstUnit_, retries_, keepGoing_}) {
    choice->setEnabled(!running);
  }
  backUpFolder_->setEnabled(!running && backUp_->isChecked());
  browse_->setEnabled(!running && backUp_->isChecked());
  count_->setEnabled(!running && keepGoing_->isChecked());
  start_->setEnabled(!running);
  cancel_->setEnabled(running);
  saveReport_->setEnabled(!running && job_ && !job_->radios().empty());
  updatePortPoll();
}

void FleetDialog::chooseFolder() {
  const QString folder = prompter_.folderName(this, UiText(TextId::FleetBackUpFolder, language_),
                                              backUpFolder_->text());
  if (!folder.isEmpty()) backUpFolder_->setText(folder);
}

void FleetDialog::saveReport() {
  if (!job_ || running()) return;
  const QString proposed =
      ProductName() + QStringLiteral("-fleet-") +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss")) +
      QStringLiteral(".csv");
  const QString path =
      prompter_.saveFileName(this, proposed, UiText(TextId::FleetReportFilter, language_));
  if (path.isEmpty()) return;
  const std::string systemPath = QFile::encodeName(path).toStdString();
  // JSON for a name ending in .json; CSV for .csv and for any other name.
  const FleetReportFormat format =
      FleetReportFormatFor(systemPath).value_or(FleetReportFormat::Csv);
  const std::string report = FleetReport(format, job_->radios(), language_);
  const Status saved = WriteFileAtomically(
      systemPath, std::span(reinterpret_cast<const std::uint8_t*>(report.data()), report.size()));
  if (!saved) {
    warn(FileFailureText(TextId::FileNotSaved, systemPath, saved.error().text, saved.error().detail,
                         language_));
  }
}

void FleetDialog::reject() {
  if (running()) {
    const Prompt question{QMessageBox::Question, ProductName(),
                          UiText(TextId::FleetCloseWhileRunning, language_),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    if (prompter_.ask(this, question) != QMessageBox::Yes) return;
    // Every radio stops cleanly; the job may have ended by itself while the question was up.
    if (running()) job_->cancel();
  }
  QDialog::reject();
}

void FleetDialog::warn(const QString& text) { WarnUser(prompter_, this, text); }

}  // namespace zr518
