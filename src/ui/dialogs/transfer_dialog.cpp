// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/transfer_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/twips.h"
#include "ui/common/window_texts.h"

namespace zr518 {

TransferDialog::TransferDialog(Conversation conversation, const QString& portName,
                               TransportFactory transports, const RadioImage& source,
                               Language language, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      conversation_(conversation),
      language_(language),
      prompter_(prompter),
      session_(new LinkSession(conversation, portName, source, std::move(transports), this)) {
  setObjectName(objname::kTransferDialog);
  setModal(true);
  const bool reading = conversation == Conversation::CloneRead;
  setWindowTitle(UiText(reading ? TextId::ReadDataFromRadio : TextId::WriteDataToRadio, language));

  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(objname::kTransferProgress);
  progressBar_->setRange(0, session_->progressRange());
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  percentLabel_ = new QLabel(percentageText(0, session_->progressRange(), language), this);
  percentLabel_->setObjectName(objname::kTransferPercent);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixels(240, this), TwipsToPixels(240, this),
                             TwipsToPixels(240, this), TwipsToPixels(240, this));
  layout->setSpacing(TwipsToPixels(120, this));
  layout->addWidget(progressBar_);
  layout->addWidget(percentLabel_);
  setFixedSize(TwipsToPixels(5400, this), sizeHint().height());

  connect(session_, &LinkSession::progress, this,
          [this](int value, int range) { onProgress(value, range); });
  // Messages are shown from the event loop, not from inside the session's own signal.
  connect(session_, &LinkSession::finished, this,
          [this] { QTimer::singleShot(0, this, [this] { onFinished(); }); });
  connect(session_, &LinkSession::failed, this, [this](const TransferFailure& failure) {
    QTimer::singleShot(0, this, [this, failure] { onFailed(failure); });
  });
}

TransferDialog::~TransferDialog() { session_->cancel(); }

void TransferDialog::setTiming(const LinkTiming& timing) { session_->setTiming(timing); }

const RadioImage& TransferDialog::receivedImage() const { return session_->image(); }

QString TransferDialog::percentageText(int value, int range, Language language) {
  // A whole percentage, halves rounded up: 32 of 256 blocks is 13%.
  const int percent = range > 0 ? (200 * value + range) / (2 * range) : 0;
  return UiText(TextId::CompletionPercentage, language) + QStringLiteral(":  ") +
         QString::number(percent) + QLatin1Char('%');
}

void TransferDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, [this] { session_->start(); });
}

void TransferDialog::onProgress(int value, int range) {
  if (progressBar_->maximum() != range) progressBar_->setRange(0, range);
  progressBar_->setValue(value);
  percentLabel_->setText(percentageText(value, range, language_));
}

void TransferDialog::onFinished() {
  if (ending_) return;
  ending_ = true;
  completed_ = true;
  Q_EMIT transferCompleted();
  const bool reading = conversation_ == Conversation::CloneRead;
  prompter_.ask(
      this, Prompt{QMessageBox::Information, ProductName(),
                   UiText(reading ? TextId::ReadingCompleted : TextId::WritingCompleted, language_),
                   QMessageBox::Ok, QMessageBox::Ok});
  accept();
}

void TransferDialog::onFailed(const TransferFailure& failure) {
  if (ending_) return;
  if (failure.offersRetry()) {
    ending_ = true;
    const QMessageBox::StandardButton answer =
        prompter_.ask(this, Prompt{QMessageBox::Critical, QStringLiteral("Error"),
                                   UiText(TextId::CheckConnectionRetry, language_),
                                   QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry});
    ending_ = false;
    if (answer == QMessageBox::Retry) {
      onProgress(0, session_->progressRange());
      session_->retry();
      return;
    }
    cancelTransfer();
    return;
  }
  ending_ = true;
  if (failure.kind == TransferFailure::Kind::WrongModel) {
    prompter_.ask(
        this, Prompt{QMessageBox::Critical, QStringLiteral("Warning"),
                     UiText(TextId::ModelTypeWrong, language_), QMessageBox::Ok, QMessageBox::Ok});
  } else {
    QString text = UiText(failure.error.text, language_);
    if (text.isEmpty()) text = UiText(TextId::CannotOpenPort, language_);
    if (!failure.error.detail.empty()) {
      text += QStringLiteral("\n\n") + QString::fromStdString(failure.error.detail);
    }
    prompter_.ask(
        this, Prompt{QMessageBox::Critical, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
  }
  session_->cancel();
  reject();
}

void TransferDialog::cancelTransfer() {
  ending_ = true;
  session_->cancel();
  reject();
}

void TransferDialog::closeEvent(QCloseEvent* event) {
  // Closing the window in the middle of a transfer means Cancel.
  if (!completed_ && !ending_) session_->cancel();
  ending_ = true;
  event->accept();
  QDialog::closeEvent(event);
}

void TransferDialog::keyPressEvent(QKeyEvent* event) {
  // Escape would close the window behind the conversation's back; it is not a way to stop a
  // transfer half way by accident.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zr518
