// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/transfer_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "model/row_regions.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/dialog_support.h"

namespace zr518 {

// Runs one transfer window over either a single LinkSession or a WriteSequence of several steps;
// the constructor used decides which pointer is set, and the other stays null. The first showEvent
// starts the work, progress signals feed the bar and labels, and the end arrives through the event
// loop in onFinished, onFailed or onWritten, which close the dialog. The flag ending_ ties these
// together: while a message is up or the window is closing, it keeps late signals, Escape and
// Cancel from acting twice. Cancelling a session closes the window at once, but a sequence closes
// it only when its result comes in.
QString TransferFailureCause(const TransferFailure& failure, Language language) {
  QString cause = failure.cause.empty() ? QString::fromStdString(failure.error.detail)
                                        : FromUtf8(Render(failure.cause, language));
  if (failure.kind == TransferFailure::Kind::PortLost) {
    cause = UiText(TextId::ConnectionLost, language) + QLatin1Char('\n') + cause;
  }
  return cause;
}

// Adding 999 before dividing rounds up: 64001 ms becomes 65 seconds and shows as 1:05. Negative
// times count as 0, and minutes are not split into hours, so an hour reads 60:00.
QString MinutesAndSeconds(qint64 ms) {
  const qint64 seconds = (std::max<qint64>(ms, 0) + 999) / 1000;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TransferDialog::TransferDialog(Conversation conversation, const QString& portName,
                               TransportFactory transports, const RadioImage& source,
                               Language language, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      conversation_(conversation),
      language_(language),
      prompter_(prompter),
      session_(new LinkSession(conversation, portName, source, std::move(transports), this)) {
  const bool reading = conversation == Conversation::CloneRead;
  setWindowTitle(UiText(reading ? TextId::ReadDataFromRadio : TextId::WriteDataToRadio, language));
  // Needs session_, which the initialiser list has already created, for the range of the bar.
  build(session_->progressRange());
  connect(session_, &LinkSession::progress, this,
          [this](int value, int range) { onProgress(value, range); });
  // Messages are shown from the event loop, not from inside the session's own signal.
  connect(session_, &LinkSession::finished, this,
          [this] { QTimer::singleShot(0, this, [this] { onFinished(); }); });
  // The failure is captured by value, as the queued call runs after the signal's argument may be
  // gone. With this as the context object, the call is dropped if the dialog is destroyed first.
  connect(session_, &LinkSession::failed, this, [this](const TransferFailure& failure) {
    QTimer::singleShot(0, this, [this, failure] { onFailed(failure); });
  });
}

TransferDialog::TransferDialog(const QString& portName, TransportFactory transports,
                               const RadioImage& image, WriteOptions options, Language language,
                               Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      conversation_(Conversation::CloneWrite),
      language_(language),
      prompter_(prompter) {
  // Must be set before options is moved into the sequence below; backUp is copied out first for
  // the same reason.
  options.askRetry = [this](WriteStep, const TransferFailure& failure) {
    return askRetry(failure);
  };
  const bool backUp = options.backUp;
  sequence_ = new WriteSequence(portName, image, std::move(options), std::move(transports), this);
  setWindowTitle(UiText(backUp ? TextId::BackingUpRadio : TextId::WriteDataToRadio, language));
  build(backUp ? rows::kCloneReadCount : rows::kCloneWriteCount);
  connect(sequence_, &WriteSequence::stepStarted, this, [this](WriteStep step) {
    setWindowTitle(UiText(step == WriteStep::BackUp  ? TextId::BackingUpRadio
                          : step == WriteStep::Write ? TextId::WriteDataToRadio
                                                     : TextId::VerifyingWrite,
                          language_));
    // Value 0 restarts the clock as well as the bar, so each step's remaining time is estimated
    // from its own pace. The range changes too, since reading and writing cover different numbers
    // of rows.
    onProgress(0, step == WriteStep::Write ? rows::kCloneWriteCount : rows::kCloneReadCount);
  });
  connect(sequence_, &WriteSequence::progress, this,
          [this](int value, int range) { onProgress(value, range); });
  connect(sequence_, &WriteSequence::finished, this, [this](const WriteResult& result) {
    QTimer::singleShot(0, this, [this, result] { onWritten(result); });
  });
}

void TransferDialog::build(int range) {
  setObjectName(objname::kTransferDialog);
  setModal(true);
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(objname::kTransferProgress);
  progressBar_->setRange(0, range);
  progressBar_->setValue(0);
  // The percentage has its own label below the bar.
  progressBar_->setTextVisible(false);
  percentLabel_ = new QLabel(percentageText(0, range, language_), this);
  percentLabel_->setObjectName(objname::kTransferPercent);
  timeLeftLabel_ = new QLabel(this);
  timeLeftLabel_->setObjectName(objname::kTransferTimeLeft);
  timeLeftLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for the longest text from the start, so the label does not jump when it fills in.
  timeLeftLabel_->setMinimumWidth(timeLeftLabel_->fontMetrics().horizontalAdvance(
      UiText(TextId::TimeLeft, language_).arg("00:00")));
  // Never a default button: Enter ends no transfer, only Escape, Space or a click do.
  const OneButton cancel =
      NewOneButtonRow(this, {UiText(TextId::Cancel, language_), objname::kTransferCancel,
                             QDialogButtonBox::RejectRole, EnterKey::StaysInControls});
  cancelButton_ = cancel.button;
  connect(cancel.box, &QDialogButtonBox::rejected, this, [this] {
    if (!ending_) cancelTransfer();
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixels(240, this), TwipsToPixels(240, this),
                             TwipsToPixels(240, this), TwipsToPixels(240, this));
  layout->setSpacing(TwipsToPixels(120, this));
  layout->addWidget(progressBar_);
  auto* labels = new QHBoxLayout;
  labels->addWidget(percentLabel_, 1);
  labels->addWidget(timeLeftLabel_);
  layout->addLayout(labels);
  layout->addWidget(cancel.box);
  // Wide enough for the longest caption of a write's steps as well.
  setFixedSize(std::max(TwipsToPixels(5400, this), sizeHint().width()), sizeHint().height());
}

// The session is a child object, deleted only after this body has run, so it can still be used
// here. It may already have been cancelled by onFailed or cancelTransfer, so cancel has to
// tolerate a repeated call.
TransferDialog::~TransferDialog() {
  if (session_) session_->cancel();
}

void TransferDialog::setTiming(const LinkTiming& timing) {
  if (session_) session_->setTiming(timing);
}

// Only for a window built around a session: in the window of a write sequence session_ is null.
const RadioImage& TransferDialog::receivedImage() const { return session_->image(); }

const WriteResult& TransferDialog::writeResult() const { return sequence_->result(); }

// Scales the elapsed time by blocks left over blocks done: 64 of 256 blocks in 3000 ms leave 3000
// * 192 / 64 = 9000 ms, shown as 0:09. Without a block done there is no pace, and the early return
// also avoids dividing by zero. A value beyond the range counts as the full range, so the time
// never turns negative.
QString TransferDialog::timeLeftText(int value, int range, qint64 elapsedMs, Language language) {
  if (value <= 0 || range <= 0 || elapsedMs < 0) return QString();
  // The blocks so far set the pace.
  const qint64 leftMs = elapsedMs * (range - std::min(value, range)) / value;
  return UiText(TextId::TimeLeft, language).arg(MinutesAndSeconds(leftMs));
}

// Integer arithmetic: adding range to 200 * value before dividing by 2 * range does the rounding.
// For 32 of 256 that is (6400 + 256) / 512 = 13. A range of 0 gives 0% instead of a division by
// zero.
QString TransferDialog::percentageText(int value, int range, Language language) {
  // A whole percentage, halves rounded up: 32 of 256 blocks is 13%.
  const int percent = range > 0 ? (200 * value + range) / (2 * range) : 0;
  return UiText(TextId::CompletionPercentage, language) + QStringLiteral(":  ") +
         QString::number(percent) + QLatin1Char('%');
}

void TransferDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, for example after being hidden, but the transfer must
  // start only the first time.
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, [this] {
    if (session_) session_->start();
    if (sequence_) sequence_->start();
  });
}

void TransferDialog::onProgress(int value, int range) {
  if (progressBar_->maximum() != range) progressBar_->setRange(0, range);
  // Value 0 comes at the start and after a Retry: the pace is measured from there.
  if (value == 0 || !sinceStart_.isValid()) sinceStart_.start();
  progressBar_->setValue(value);
  percentLabel_->setText(percentageText(value, range, language_));
  timeLeftLabel_->setText(timeLeftText(value, range, sinceStart_.elapsed(), language_));
}

void TransferDialog::onFinished() {
  // The call was queued, so the user may have cancelled in the meantime; the completion is then
  // ignored.
  if (ending_) return;
  ending_ = true;
  // Set before the signal goes out, so a receiver that asks completed() already gets true.
  completed_ = true;
  cancelButton_->setEnabled(false);
  Q_EMIT transferCompleted();
  const bool reading = conversation_ == Conversation::CloneRead;
  if (completionMessage_) {
    prompter_.ask(this, Prompt{QMessageBox::Information, ProductName(),
                               UiText(reading ? TextId::ReadingCompleted : TextId::WritingCompleted,
                                      language_),
                               QMessageBox::Ok, QMessageBox::Ok});
  }
  accept();
}

// Handles the failure of a single session. If a retry is offered, the user chooses between another
// attempt in this same window and cancelling; any other failure is shown, and the window closes as
// rejected.
void TransferDialog::onFailed(const TransferFailure& failure) {
  if (ending_) return;
  if (failure.offersRetry()) {
    if (askRetry(failure)) {
      // Puts the bar back to the start and restarts the clock before the new attempt, so the time
      // lost to the failure and the question does not spoil the estimate.
      onProgress(0, session_->progressRange());
      session_->retry();
      return;
    }
    cancelTransfer();
    return;
  }
  ending_ = true;
  showFailure(failure);
  session_->cancel();
  reject();
}

// Serves both forms of the window: onFailed calls it for a session, and the sequence calls it
// through options.askRetry. Raising ending_ keeps Escape and the Cancel button from ending the
// transfer while the question is open; it is lowered again because either answer still needs the
// window to act.
bool TransferDialog::askRetry(const TransferFailure& failure) {
  ending_ = true;
  const QMessageBox::StandardButton answer =
      prompter_.ask(this, Prompt{QMessageBox::Critical, QStringLiteral("Error"),
                                 UiText(TextId::CheckConnectionRetry, language_),
                                 QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
                                 TransferFailureCause(failure, language_)});
  ending_ = false;
  return answer == QMessageBox::Retry;
}

// A wrong model has its own message, with the cause as detail text. Other failures show the cause
// in the message itself, below a blank line, and fall back to the text about the port when the
// error has none.
void TransferDialog::showFailure(const TransferFailure& failure) {
  if (failure.kind == TransferFailure::Kind::WrongModel) {
    prompter_.ask(this, Prompt{QMessageBox::Critical, QStringLiteral("Warning"),
                               UiText(TextId::ModelTypeWrong, language_), QMessageBox::Ok,
                               QMessageBox::Ok, TransferFailureCause(failure, language_)});
    return;
  }
  QString text = UiText(failure.error.text, language_);
  if (text.isEmpty()) text = UiText(TextId::CannotOpenPort, language_);
  const QString cause = TransferFailureCause(failure, language_);
  if (!cause.isEmpty()) text += QStringLiteral("\n\n") + cause;
  prompter_.ask(
      this, Prompt{QMessageBox::Critical, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
}

// Unlike onFinished and onFailed, this does not return early when ending_ is set: after a cancel
// the flag is already up, and this result is what finally closes the window.
void TransferDialog::onWritten(const WriteResult& result) {
  ending_ = true;
  cancelButton_->setEnabled(false);
  completed_ = result.ok;
  // A failure that offered a retry has had its question; the others are told here.
  if (result.failure && !result.failure->offersRetry()) showFailure(*result.failure);
  if (result.ok) {
    Q_EMIT transferCompleted();
    if (completionMessage_) {
      prompter_.ask(this, Prompt{QMessageBox::Information, ProductName(),
                                 UiText(TextId::WritingCompleted, language_), QMessageBox::Ok,
                                 QMessageBox::Ok});
    }
    accept();
  } else {
    reject();
  }
}

// Callers check ending_ first, so this runs once for each cancel. The flag is raised before cancel
// is called, so that whatever the cancel sets off finds it set.
void TransferDialog::cancelTransfer() {
  ending_ = true;
  if (sequence_) {
    // The write ends once the exchange in flight is over; its result closes the window.
    cancelButton_->setEnabled(false);
    sequence_->cancel();
    return;
  }
  session_->cancel();
  reject();
}

void TransferDialog::closeEvent(QCloseEvent* event) {
  // Closing the window in the middle of a transfer means Cancel.
  if (sequence_ && sequence_->running()) {
    // Refusing the close keeps the window, and with it the sequence it owns, alive until onWritten
    // gets the result. Repeated attempts to close are refused too, but cancel only once.
    event->ignore();
    if (!ending_) cancelTransfer();
    return;
  }
  // A completed session, or one whose end is already being handled, needs no cancel from here.
  if (session_ && !completed_ && !ending_) session_->cancel();
  ending_ = true;
  event->accept();
  QDialog::closeEvent(event);
}

void TransferDialog::keyPressEvent(QKeyEvent* event) {
  // Escape is the Cancel button: the conversation is ended properly, not left behind a closed
  // window.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    if (!ending_) cancelTransfer();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zr518
