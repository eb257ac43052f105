// SPDX-License-Identifier: GPL-3.0-or-later
// The deviation window's conversations with the radio: a read or write of the tuning rows runs
// inside the window, and its end (completed, failed with retry offered, wrong model) is answered
// here.
#include <QLabel>
#include <QTimer>

#include "ui/common/cell_value_editor.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/transfer_dialog.h"

namespace zr518 {

void DeviationDialog::startTransfer(Conversation conversation) {
  if (session_ != nullptr) return;
  conversation_ = conversation;
  session_ = new LinkSession(conversation, portName_, document_.image(), transports_, this);
  session_->setTiming(timing_);
  // Messages are shown from the event loop, not from inside the session's own signals.
  connect(session_, &LinkSession::finished, this,
          [this] { QTimer::singleShot(0, this, [this] { onFinished(); }); });
  connect(session_, &LinkSession::failed, this, [this](const TransferFailure& failure) {
    QTimer::singleShot(0, this, [this, failure] { onFailed(failure); });
  });
  setBusy(true, IsRead(conversation) ? TextId::NowReading : TextId::NowWriting);
  session_->start();
}

void DeviationDialog::endTransfer() {
  if (session_ != nullptr) {
    session_->cancel();
    session_->deleteLater();
    session_ = nullptr;
  }
  setBusy(false);
  Q_EMIT transferEnded();
}

void DeviationDialog::onFinished() {
  if (session_ == nullptr) return;
  const bool reading = IsRead(conversation_);
  if (reading) {
    // All ten rows are in: they and the radio's model digit become the image's at once, a
    // digit other than the document's only when the user says so.
    cellEditor_->cancelEdit();
    if (!MergeDeviationRead(document_.image(), session_->image(), askModelChange())) {
      endTransfer();
      return;
    }
    Q_EMIT imageChanged();
  }
  busyLabel_->hide();
  if (reading) loadTables();
  prompter_.ask(
      this, Prompt{QMessageBox::Information, ProductName(),
                   UiText(reading ? TextId::ReadingCompleted : TextId::WritingCompleted, language_),
                   QMessageBox::Ok, QMessageBox::Ok});
  endTransfer();
}

ModelChange DeviationDialog::askModelChange() {
  if (!DeviationReadModelChange(document_.image(), session_->image())) return ModelChange::Accept;
  const QString text =
      FromUtf8(Render(DeviationModelDiffers(document_.image(), session_->image()), language_)) +
      QLatin1Char('\n') + UiText(TextId::DeviationTakeRadiosModel, language_);
  const QMessageBox::StandardButton answer =
      prompter_.ask(this, Prompt{QMessageBox::Question, ProductName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
  return answer == QMessageBox::Yes ? ModelChange::Accept : ModelChange::Refuse;
}

void DeviationDialog::onFailed(const TransferFailure& failure) {
  if (session_ == nullptr) return;
  const QString detail = TransferFailureCause(failure, language_);
  if (failure.offersRetry()) {
    const QMessageBox::StandardButton answer = prompter_.ask(
        this, Prompt{QMessageBox::Critical, QStringLiteral("Error"),
                     UiText(TextId::CheckConnectionRetry, language_),
                     QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, detail});
    if (answer == QMessageBox::Retry && session_ != nullptr) {
      session_->retry();
      return;
    }
  } else if (failure.kind == TransferFailure::Kind::WrongModel) {
    prompter_.ask(this, Prompt{QMessageBox::Critical, QStringLiteral("Warning"),
                               UiText(TextId::ModelTypeWrong, language_), QMessageBox::Ok,
                               QMessageBox::Ok, detail});
  } else {
    QString text = UiText(failure.error.text, language_);
    if (text.isEmpty()) text = UiText(TextId::CannotOpenPort, language_);
    if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
    prompter_.ask(
        this, Prompt{QMessageBox::Critical, ProductName(), text, QMessageBox::Ok, QMessageBox::Ok});
  }
  endTransfer();
}

}  // namespace zr518
