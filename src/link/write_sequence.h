// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a radio, the one way the window, the command-line tool and every fleet lane do it: the
// radio read and kept first (when asked), the write, the radio read back and compared (when
// asked), retries and cancellation, and a result that says exactly how far the radio got.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/byte_transport.h"
#include "link/link_session.h"
#include "model/radio_image.h"
#include "model/result.h"
#include "model/saved_file.h"
#include "model/text_table.h"

namespace zr518 {

enum class WriteStep { BackUp, Write, Verify };

struct WriteOptions {
  bool backUp = false;  // read the radio first and keep what it held through save
  bool verify = false;  // read the radio back and compare
  int retries = 0;      // automatic retries of each conversation
  LinkTiming timing;
  // Keeps the radio's memory before the write; required with backUp. A failure writes nothing.
  std::function<SavedFile(const RadioImage& held)> save;
  // Asked after a failed conversation that offers a retry, once the automatic retries are used
  // up: true starts that conversation again from the handshake. Unset: no further retry.
  std::function<bool(WriteStep step, const TransferFailure& failure)> askRetry;
};

// How far a write got, and why it stopped where it did.
struct WriteResult {
  // What the radio holds now: its own memory, part of the image (rowsConfirmed rows), the whole
  // image, or the whole image read back equal.
  enum class Radio { Untouched, HalfWritten, Written, Verified };

  bool ok = false;  // every step asked for succeeded
  Radio radio = Radio::Untouched;
  int rowsConfirmed = 0;               // blocks the radio acknowledged
  WriteStep step = WriteStep::BackUp;  // the step it ended in
  bool cancelled = false;
  std::optional<TransferFailure> failure;  // the failed conversation's reason
  SavedFile backUp;                        // the back-up (path empty when none was kept)
  std::vector<int> rowsDiffering;          // the read-back differs in these rows
  // The identification (0xD00..0xD06) as far as the radio has shown it, empty while unknown.
  std::string ident;

  // Why it did not succeed, in words of the text table (empty when it did): the step's failure
  // and, for a radio left half-written, how many rows it holds.
  Phrase cause() const;
  // What the radio holds now, in the words the window, the command-line tool and the fleet share:
  // "the radio is half-written: 73 of 238 rows", "the radio is written and verified", ...
  Phrase radioState() const;
  // The radio holds part of the image only: it must be written again before it is unplugged.
  bool mustWriteAgain() const { return radio == Radio::HalfWritten; }
};

// A failed conversation in words: what happened, then why as far as the engine or the system
// can tell.
Phrase TransferFailurePhrase(const TransferFailure& failure);

class WriteSequence : public QObject {
  Q_OBJECT

 public:
  WriteSequence(QString portName, const RadioImage& image, WriteOptions options,
                TransportFactory transports, QObject* parent = nullptr);
  ~WriteSequence() override;

  // Starts with the first step; finished() follows, never from inside start().
  void start();
  // Stops: the exchange in flight is let finish (at most its reply time), so that the count of
  // rows the radio holds is exact, then End lets the radio out; finished() follows as cancelled.
  void cancel();

  WriteStep step() const { return step_; }
  bool running() const { return running_; }
  int retries() const { return options_.retries; }
  const WriteResult& result() const { return result_; }
  // Rows all the steps move, and how many have moved so far.
  int total() const;
  int done() const { return base_ + stepDone_; }

 Q_SIGNALS:
  void stepStarted(zr518::WriteStep step);
  // Rows of the current step's conversation: value of range.
  void progress(int value, int range);
  // An automatic retry of the step's conversation starts (attempt of options.retries).
  void retrying(zr518::WriteStep step, const zr518::TransferFailure& failure, int attempt);
  void finished(const zr518::WriteResult& result);

 private:
  void run(WriteStep step);
  void stepFinished();
  void stepFailed(const TransferFailure& failure);
  void stepStopped();
  void end(bool ok);

  QString portName_;
  RadioImage image_;
  WriteOptions options_;
  TransportFactory transports_;
  WriteResult result_;
  WriteStep step_ = WriteStep::BackUp;
  std::unique_ptr<LinkSession> session_;
  int attempts_ = 0;
  int base_ = 0;
  int stepDone_ = 0;
  bool running_ = false;
  bool cancelling_ = false;
};

}  // namespace zr518
