// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/write_sequence.h"

#include <QTimer>
#include <algorithm>

#include "link/link_engine.h"
#include "link/retire.h"
#include "link/write_verify.h"
#include "model/row_regions.h"
#include "model/settings_record.h"
#include "model/text_ids.h"

namespace zr518 {
namespace {

// Runs a radio write as a chain of up to three conversations (back-up read, write, read-back) and
// puts the outcome into words. start() queues the first step; run() opens a fresh LinkSession for
// a step, whose signals come back through the event loop to stepFinished(), stepFailed() or
// stepStopped(). These start the next step, retry the current one or call end(), which settles the
// result and emits finished(). result_ is filled in along the way, and cause() and radioState()
// turn it into phrases.
Phrase With(const Phrase& what, const Phrase& detail) {
  if (detail.empty()) return what;
  return Phrase(TextId::FleetCauseWithDetail, {what, detail});
}

Phrase Number(int n) { return Phrase::Literal(std::to_string(n)); }

std::string Ident(const RadioImage& image) { return Settings(image).identAndModel(); }

Conversation ConversationOf(WriteStep step) {
  return step == WriteStep::Write ? Conversation::CloneWrite : Conversation::CloneRead;
}

}  // namespace

Phrase TransferFailurePhrase(const TransferFailure& failure) {
  const Phrase detail =
      failure.cause.empty() ? Phrase::Literal(failure.error.detail) : failure.cause;
  switch (failure.kind) {
    case TransferFailure::Kind::NoReply:
      return With(Phrase(TextId::RadioDidNotAnswer), detail);
    case TransferFailure::Kind::BadReply:
      return With(Phrase(TextId::UnexpectedReply), detail);
    case TransferFailure::Kind::PortLost:
      return With(Phrase(TextId::ConnectionLost), detail);
    case TransferFailure::Kind::PortOpen:
      // The system's detail comes in parentheses already.
      return Phrase(TextId::FleetCauseAndDetail, {Phrase(failure.error.text), detail});
    case TransferFailure::Kind::WrongModel:
      break;
  }
  return With(Phrase(failure.error.text), detail);
}

Phrase WriteResult::cause() const {
  if (ok) return {};
  Phrase why;
  if (cancelled) {
    why = Phrase(TextId::TransferCancelled);
  } else if (failure) {
    why = TransferFailurePhrase(*failure);
  }
  switch (step) {
    case WriteStep::BackUp:
      if (backUp.error) {
        return With(Phrase(TextId::BackUpSaveFailed),
                    Phrase::Literal(backUp.path + ": " + backUp.error->detail));
      }
      return cancelled ? why : With(Phrase(TextId::BackUpReadFailed), why);
    case WriteStep::Write:
      if (radio == Radio::HalfWritten) {
        return With(why, Phrase(TextId::FleetHalfWritten,
                                {Number(rowsConfirmed), Number(rows::kCloneWriteCount)}));
      }
      return why;
    case WriteStep::Verify:
      if (!rowsDiffering.empty()) {
        return Phrase(TextId::VerifyFailed, {Phrase::Literal(DescribeRows(rowsDiffering))});
      }
      return cancelled ? why : With(Phrase(TextId::VerifyReadFailed), why);
  }
  return why;
}

Phrase WriteResult::radioState() const {
  switch (radio) {
    case Radio::Untouched:
      return Phrase(TextId::WriteStateUnchanged);
    case Radio::HalfWritten:
      return Phrase(TextId::FleetHalfWritten,
                    {Number(rowsConfirmed), Number(rows::kCloneWriteCount)});
    case Radio::Written:
      // Written without ok means that a read-back was asked for but was cancelled, failed or found
      // differences, or that the write broke off after its last row was confirmed.
      return Phrase(ok ? TextId::WriteStateWritten : TextId::WriteStateNotVerified);
    case Radio::Verified:
      break;
  }
  return Phrase(TextId::WriteStateVerified);
}

WriteSequence::WriteSequence(QString portName, const RadioImage& image, WriteOptions options,
                             TransportFactory transports, QObject* parent)
    : QObject(parent),
      portName_(std::move(portName)),
      image_(image),
      options_(std::move(options)),
      transports_(std::move(transports)) {}

// A session still running closes its port with End as it goes.
WriteSequence::~WriteSequence() = default;

int WriteSequence::total() const {
  return (options_.backUp ? rows::kCloneReadCount : 0) + rows::kCloneWriteCount +
         (options_.verify ? rows::kCloneReadCount : 0);
}

void WriteSequence::start() {
  running_ = true;
  // Queued so that finished() cannot fire inside start(). A cancel() that arrives before this runs
  // finds no session to stop, so the flag is checked here and the sequence ends with the radio
  // untouched.
  QTimer::singleShot(0, this, [this] {
    if (cancelling_) {
      end(false);
      return;
    }
    run(options_.backUp ? WriteStep::BackUp : WriteStep::Write);
  });
}

void WriteSequence::cancel() {
  if (!running_ || cancelling_) return;
  cancelling_ = true;
  result_.cancelled = true;
  if (session_) session_->stop();
}

void WriteSequence::run(WriteStep step) {
  step_ = step;
  result_.step = step;
  attempts_ = 0;
  stepDone_ = 0;
  Q_EMIT stepStarted(step);
  Retire(session_, this);
  const bool write = step == WriteStep::Write;
  session_ = std::make_unique<LinkSession>(ConversationOf(step), portName_,
                                           write ? image_ : RadioImage{}, transports_);
  session_->setTiming(options_.timing);
  LinkSession* session = session_.get();
  connect(session, &LinkSession::progress, this, [this, write](int value, int range) {
    // A retry counts from the start again, but rows stored by the earlier attempt are still in the
    // radio, so the highest count is kept: 73 rows, then a retry that stops at 20, still gives 73.
    if (write) result_.rowsConfirmed = std::max(result_.rowsConfirmed, value);
    stepDone_ = value;
    Q_EMIT progress(value, range);
  });
  // The next step starts outside the session's own signal, which must not delete it.
  const auto later = [this, session](auto f) {
    QTimer::singleShot(0, this, [this, session, f] {
      // By the time this runs, end() or a new run() may have replaced the session; a late signal
      // from the old one is then dropped.
      if (session == session_.get()) f();
    });
  };
  connect(session, &LinkSession::finished, this,
          [later, this] { later([this] { stepFinished(); }); });
  connect(session, &LinkSession::stopped, this,
          [later, this] { later([this] { stepStopped(); }); });
  connect(session, &LinkSession::failed, this,
          [later, this](const TransferFailure& f) { later([this, f] { stepFailed(f); }); });
  session_->start();
}

void WriteSequence::stepFinished() {
  switch (step_) {
    case WriteStep::BackUp: {
      const RadioImage held = session_->image();
      result_.ident = Ident(held);
      // Without a save function the result is an error, so a back-up that cannot be kept stops the
      // sequence before the radio is written.
      result_.backUp =
          options_.save ? options_.save(held) : SavedFile{{}, Error{TextId::BackUpSaveFailed, {}}};
      if (!result_.backUp.ok()) {
        end(false);
        return;
      }
      base_ += rows::kCloneReadCount;
      // Checked after the save, so a cancel that comes as the read completes still leaves the
      // back-up in the result but starts no write.
      if (cancelling_) {
        end(false);
        return;
      }
      run(WriteStep::Write);
      return;
    }
    case WriteStep::Write:
      // The write checked the radio's identification against the image.
      result_.ident = Ident(image_);
      result_.rowsConfirmed = rows::kCloneWriteCount;
      result_.radio = WriteResult::Radio::Written;
      base_ += rows::kCloneWriteCount;
      // With no read-back asked for, a late cancel has nothing left to stop: end() gets true and
      // clears the cancelled flag.
      if (options_.verify && !cancelling_) {
        run(WriteStep::Verify);
      } else {
        // A cancel that came too late for the write leaves it complete, and unverified.
        end(!cancelling_ || !options_.verify);
      }
      return;
    case WriteStep::Verify: {
      const RadioImage back = session_->image();
      result_.ident = Ident(back);
      result_.rowsDiffering = RowsNotWritten(image_, back);
      if (result_.rowsDiffering.empty()) result_.radio = WriteResult::Radio::Verified;
      end(result_.rowsDiffering.empty());
      return;
    }
  }
}

void WriteSequence::stepFailed(const TransferFailure& failure) {
  if (!cancelling_ && failure.offersRetry()) {
    // Automatic retries are spent first: with retries = 2, the first two failures of a step retry
    // as attempts 1 and 2, and the third goes to askRetry. A yes there does not reset attempts_,
    // so a further failure asks again.
    const bool again = attempts_ < options_.retries;
    if (again) {
      ++attempts_;
      Q_EMIT retrying(step_, failure, attempts_);
    }
    if (again || (options_.askRetry && options_.askRetry(step_, failure))) {
      stepDone_ = 0;
      // A slot on retrying() or the askRetry callback may have called cancel() meanwhile, so the
      // flag is read again before the conversation restarts.
      if (!cancelling_) {
        session_->retry();
        return;
      }
    }
  }
  if (!cancelling_) result_.failure = failure;
  end(false);
}

void WriteSequence::stepStopped() { end(false); }

void WriteSequence::end(bool ok) {
  if (!running_) return;
  running_ = false;
  if (session_) session_->cancel();
  Retire(session_, this);
  const int written = result_.rowsConfirmed;
  // Reached when the write step did not finish: with 238 rows to send, 73 confirmed gives
  // HalfWritten, while 238 confirmed gives Written although the conversation then broke off. With
  // none confirmed the radio stays Untouched.
  if (result_.radio == WriteResult::Radio::Untouched && written > 0) {
    result_.radio = written >= rows::kCloneWriteCount ? WriteResult::Radio::Written
                                                      : WriteResult::Radio::HalfWritten;
  }
  result_.ok = ok;
  if (ok) result_.cancelled = false;
  Q_EMIT finished(result_);
}

}  // namespace zr518
