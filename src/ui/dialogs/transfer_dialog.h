// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer window frmClone: shows the progress of a read from or a write to the radio and the
// time it still needs, can be cancelled (button, Escape, close box), asks Retry or Cancel when the
// radio stops answering, and reports the end of the transfer; every failure carries its cause as
// the message's detail text.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "link/link_session.h"
#include "link/write_sequence.h"
#include "model/radio_image.h"
#include "model/text_table.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zr518 {

class Prompter;

// What went wrong ("no reply to the read request of row 0x64") in the language; the system's own
// words where the cause is the port's. A lost port says so first, as the question that follows
// names no cause.
QString TransferFailureCause(const TransferFailure& failure, Language language);

// A time still needed as minutes and seconds, rounded up so the last second shows as 0:01, not
// 0:00: "1:05".
QString MinutesAndSeconds(qint64 ms);

class TransferDialog : public QDialog {
  Q_OBJECT

 public:
  // conversation: CloneRead or CloneWrite. source: the document's image (sent by a write, the
  // starting point of the staging copy of a read). The conversation starts when the window shows.
  // transports: makes the line behind portName.
  TransferDialog(Conversation conversation, const QString& portName, TransportFactory transports,
                 const RadioImage& source, Language language, Prompter& prompter,
                 QWidget* parent = nullptr);
  // A whole write: the back-up read, the write and the read back as options asks, one after the
  // other in this window, its caption naming the step. A failed conversation asks Retry or Cancel
  // (options.askRetry is the window's); the outcome is writeResult().
  TransferDialog(const QString& portName, TransportFactory transports, const RadioImage& image,
                 WriteOptions options, Language language, Prompter& prompter,
                 QWidget* parent = nullptr);
  ~TransferDialog() override;

  // Before the window shows: other timing than the radio's (tests).
  void setTiming(const LinkTiming& timing);
  // Before the window shows: another caption (a back-up or verify read) and whether the
  // completion message is shown (not when another transfer follows at once).
  void setCaption(const QString& caption) { setWindowTitle(caption); }
  void setCompletionMessage(bool shown) { completionMessage_ = shown; }

  // True once the whole conversation has completed.
  bool completed() const { return completed_; }
  // The staging copy: after a completed read, what the radio holds.
  const RadioImage& receivedImage() const;
  // How far a write got (the window of a write only).
  const WriteResult& writeResult() const;

  // What the label shows for value blocks of range: "Completion percentage:  50%".
  static QString percentageText(int value, int range, Language language);
  // The time still needed when value of range blocks took elapsedMs: "Time left: 0:12"; empty
  // before the first block.
  static QString timeLeftText(int value, int range, qint64 elapsedMs, Language language);

 Q_SIGNALS:
  // The conversation has completed, before the completion message is shown.
  void transferCompleted();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build(int range);
  void onProgress(int value, int range);
  void onFinished();
  void onFailed(const TransferFailure& failure);
  void onWritten(const WriteResult& result);
  bool askRetry(const TransferFailure& failure);
  void showFailure(const TransferFailure& failure);
  void cancelTransfer();

  Conversation conversation_;
  Language language_;
  Prompter& prompter_;
  LinkSession* session_ = nullptr;
  WriteSequence* sequence_ = nullptr;
  QProgressBar* progressBar_;
  QLabel* percentLabel_;
  QLabel* timeLeftLabel_;
  QPushButton* cancelButton_;
  QElapsedTimer sinceStart_;  // from the handshake of the current attempt
  bool completionMessage_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool ending_ = false;  // a message is up or the window is closing: ignore further events
};

}  // namespace zr518
