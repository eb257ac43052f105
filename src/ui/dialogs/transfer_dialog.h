// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer window frmClone: shows the progress of a read from or a write to the radio, asks
// Retry or Cancel when the radio stops answering, and reports the end of the transfer.
#pragma once

#include <QDialog>
#include <QString>

#include "link/link_session.h"
#include "model/radio_image.h"
#include "model/text_table.h"

class QLabel;
class QProgressBar;

namespace zr518 {

class Prompter;

class TransferDialog : public QDialog {
  Q_OBJECT

 public:
  // conversation: CloneRead or CloneWrite. source: the document's image (sent by a write, the
  // starting point of the staging copy of a read). The conversation starts when the window shows.
  // transports: makes the line behind portName.
  TransferDialog(Conversation conversation, const QString& portName, TransportFactory transports,
                 const RadioImage& source, Language language, Prompter& prompter,
                 QWidget* parent = nullptr);
  ~TransferDialog() override;

  // Before the window shows: other timing than the radio's (tests).
  void setTiming(const LinkTiming& timing);

  // True once the whole conversation has completed.
  bool completed() const { return completed_; }
  // The staging copy: after a completed read, what the radio holds.
  const RadioImage& receivedImage() const;

  // What the label shows for value blocks of range: "Completion percentage:  50%".
  static QString percentageText(int value, int range, Language language);

 Q_SIGNALS:
  // The conversation has completed, before the completion message is shown.
  void transferCompleted();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onProgress(int value, int range);
  void onFinished();
  void onFailed(const TransferFailure& failure);
  void cancelTransfer();

  Conversation conversation_;
  Language language_;
  Prompter& prompter_;
  LinkSession* session_;
  QProgressBar* progressBar_;
  QLabel* percentLabel_;
  bool started_ = false;
  bool completed_ = false;
  bool ending_ = false;  // a message is up or the window is closing: ignore further events
};

}  // namespace zr518
