// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/fleet_job.h"

#include <QTimer>
#include <algorithm>

#include "link/link_engine.h"
#include "link/retire.h"
#include "link/write_sequence.h"
#include "model/row_regions.h"
#include "model/text_ids.h"

namespace zr518 {
namespace {

Phrase With(const Phrase& what, const Phrase& detail) {
  if (detail.empty()) return what;
  return Phrase(TextId::FleetCauseWithDetail, {what, detail});
}

// An error of the caller's (a message that does not fit) in words, its detail in its %1 or after.
Phrase ErrorPhrase(const Error& error) {
  if (Text(error.text, Language::English).find("%1") != std::string_view::npos) {
    return Phrase(error.text, {Phrase::Literal(error.detail)});
  }
  return With(Phrase(error.text), Phrase::Literal(error.detail));
}

// Asks a port whether a radio in programming mode is behind it: the handshake, and then End,
// so the radio is left as it was found. End goes out on the ACK, and also when none came in
// time: a radio may have heard the handshake and lost its answer, and it leaves a conversation
// only on End. Anything else the line says is ignored; a radio not in programming mode ignores
// both. The port is open only for the question.
class HandshakeProbe : public QObject {
 public:
  HandshakeProbe(std::unique_ptr<ByteTransport> transport, const LinkTiming& timing,
                 std::function<void(bool)> done)
      : transport_(std::move(transport)), timing_(timing), done_(std::move(done)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { end(false); });
    connect(transport_.get(), &ByteTransport::bytesArrived, this, [this](const QByteArray& b) {
      if (ending_ || !b.contains(static_cast<char>(wire::kAck))) return;
      timer_.stop();
      end(true);
    });
    connect(transport_.get(), &ByteTransport::lost, this, [this] {
      if (!ending_) finish(false);
    });
  }
  ~HandshakeProbe() override { transport_->close(); }

  void start() {
    if (!transport_->open()) {
      QTimer::singleShot(0, this, [this] { finish(false); });
      return;
    }
    transport_->discard();
    transport_->write(QByteArray(wire::kHandshake));
    timer_.start(timing_.replyTimeoutMs);
  }

 private:
  void end(bool answered) {
    ending_ = true;
    transport_->write(QByteArray(1, static_cast<char>(wire::kEnd)));
    // The radio takes End like any message: give it its pause before the line closes.
    QTimer::singleShot(timing_.turnaroundMs + 5, this, [this, answered] { finish(answered); });
  }

  void finish(bool answered) {
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    transport_->close();
    done_(answered);
  }

  std::unique_ptr<ByteTransport> transport_;
  LinkTiming timing_;
  std::function<void(bool)> done_;
  QTimer timer_;
  bool ending_ = false;
  bool finished_ = false;
};

}  // namespace

qint64 FleetRadio::msLeft() const {
  if (done <= 0 || total <= 0) return -1;
  return elapsedMs * (total - done) / done;
}

Phrase FleetStatePhrase(FleetState state, const Phrase& cause) {
  switch (state) {
    case FleetState::Waiting:
      return Phrase(TextId::FleetStateWaiting);
    case FleetState::BackingUp:
      return Phrase(TextId::FleetStateBackingUp);
    case FleetState::Writing:
      return Phrase(TextId::FleetStateWriting);
    case FleetState::Verifying:
      return Phrase(TextId::FleetStateVerifying);
    case FleetState::Done:
      return Phrase(TextId::FleetStateDone);
    case FleetState::Failed:
      break;
  }
  return Phrase(TextId::FleetStateFailed, {cause});
}

// One port of the job: the radio on it now, written by one write sequence, and in dealer mode
// the polls for the next radio.
class FleetLane : public QObject {
 public:
  FleetLane(FleetJob& job, QString port) : job_(job), port_(std::move(port)) {
    pollTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
  }

  bool hasRadio() const { return radio_ >= 0; }
  const QString& port() const { return port_; }

  void startRadio(int index, const RadioImage& image) {
    radio_ = index;
    const int unit = radio().unit;
    WriteOptions options;
    options.backUp = static_cast<bool>(job_.options_.save);
    options.verify = job_.options_.verify;
    options.retries = job_.options_.retries;
    options.timing = job_.options_.timing;
    if (options.backUp) {
      options.save = [this, unit](const RadioImage& held) {
        return job_.options_.save(held, port_, unit);
      };
    }
    sequence_ = std::make_unique<WriteSequence>(port_, image, std::move(options), job_.transports_);
    WriteSequence* sequence = sequence_.get();
    connect(sequence, &WriteSequence::stepStarted, this, [this](WriteStep step) {
      job_.setState(radio_, step == WriteStep::Write    ? FleetState::Writing
                            : step == WriteStep::BackUp ? FleetState::BackingUp
                                                        : FleetState::Verifying);
    });
    connect(sequence, &WriteSequence::progress, this, [this, sequence](int, int) {
      FleetRadio& r = radio();
      r.rowsWritten = sequence->result().rowsConfirmed;
      r.done = sequence->done();
      r.elapsedMs = job_.clocks_[static_cast<std::size_t>(radio_)].elapsed();
      Q_EMIT job_.radioProgress(radio_, r.done, r.total);
    });
    connect(sequence, &WriteSequence::finished, this, [this](const WriteResult& result) {
      QTimer::singleShot(0, this, [this, result] { written(result); });
    });
    sequence_->start();
  }

  // Dealer mode: asks the port for a radio now and then.
  void watch(int delayMs) { pollTimer_.start(delayMs); }

  // Stops polling, and lets the radio's write end as cancelled (its exchange in flight first).
  void cancel() {
    pollTimer_.stop();
    Retire(probe_, this);
    if (sequence_) sequence_->cancel();
  }

 private:
  FleetRadio& radio() { return job_.radios_[static_cast<std::size_t>(radio_)]; }

  void written(const WriteResult& result) {
    if (radio_ < 0) return;
    FleetRadio& r = radio();
    if (!result.ident.empty()) r.ident = result.ident;
    r.backUp = result.backUp.ok() ? QString::fromStdString(result.backUp.path) : QString();
    r.rowsWritten = result.rowsConfirmed;
    r.rowsDiffering = result.rowsDiffering;
    if (result.radio == WriteResult::Radio::Verified) {
      r.verify = FleetRadio::Verify::Passed;
    } else if (result.step == WriteStep::Verify && !result.cancelled) {
      r.verify = FleetRadio::Verify::Failed;
    }
    end(result.ok ? FleetState::Done : FleetState::Failed, result.cause());
  }

  void end(FleetState state, const Phrase& cause) {
    Retire(sequence_, this);
    const int index = radio_;
    radio().elapsedMs = job_.clocks_[static_cast<std::size_t>(index)].elapsed();
    radio_ = -1;
    // In dealer mode the radio just done is still on the line: the next one is another radio,
    // known by a poll that went unanswered in between.
    mustLeave_ = true;
    job_.setState(index, state, cause);
    job_.laneIdle(*this);
  }

  void poll() {
    if (!job_.wantsMoreRadios()) return;
    probe_ = std::make_unique<HandshakeProbe>(
        job_.transports_.make(port_), job_.options_.timing, [this](bool answered) {
          QTimer::singleShot(0, this, [this, answered] { polled(answered); });
        });
    probe_->start();
  }

  void polled(bool answered) {
    Retire(probe_, this);
    if (!answered) mustLeave_ = false;
    if (answered && !mustLeave_ && job_.wantsMoreRadios()) {
      const int index = job_.addRadio(port_);
      Result<RadioImage> image = job_.prepare(job_.radios_[static_cast<std::size_t>(index)].unit);
      if (image) {
        startRadio(index, *image);
      } else {
        radio_ = index;
        end(FleetState::Failed, ErrorPhrase(image.error()));
      }
      return;
    }
    job_.finishIfDone();
    if (job_.running_) watch(job_.options_.pollMs);
  }

  FleetJob& job_;
  QString port_;
  int radio_ = -1;
  bool mustLeave_ = false;
  std::unique_ptr<WriteSequence> sequence_;
  std::unique_ptr<HandshakeProbe> probe_;
  QTimer pollTimer_;
};

FleetJob::FleetJob(QStringList ports, const RadioImage& source, FleetOptions options,
                   TransportFactory transports, QObject* parent)
    : QObject(parent),
      ports_(std::move(ports)),
      source_(source),
      options_(std::move(options)),
      transports_(std::move(transports)) {}

// The lanes' sessions and probes close their ports as they go.
FleetJob::~FleetJob() = default;

void FleetJob::start() {
  running_ = true;
  if (masterPort_.isEmpty()) {
    QTimer::singleShot(0, this, [this] { begin(source_); });
    return;
  }
  master_ = std::make_unique<LinkSession>(Conversation::CloneRead, masterPort_, RadioImage{},
                                          transports_);
  master_->setTiming(options_.timing);
  connect(master_.get(), &LinkSession::finished, this, [this] {
    QTimer::singleShot(0, this, [this] {
      if (!master_) return;
      const RadioImage image = master_->image();
      Retire(master_, this);
      begin(image);
    });
  });
  connect(master_.get(), &LinkSession::failed, this, [this](const TransferFailure& f) {
    QTimer::singleShot(0, this, [this, f] {
      if (!master_) return;
      if (f.offersRetry() && masterAttempts_ < options_.retries) {
        ++masterAttempts_;
        master_->retry();
        return;
      }
      Retire(master_, this);
      jobFailure_ = With(Phrase(TextId::FleetMasterReadFailed), TransferFailurePhrase(f));
      finishIfDone();
    });
  });
  master_->start();
}

Result<RadioImage> FleetJob::prepare(int unit) const {
  if (!options_.prepare) return source_;
  return options_.prepare(source_, unit);
}

void FleetJob::begin(const RadioImage& source) {
  if (cancelled_) return;
  source_ = source;
  // A message that does not fit a unit known now stops the job before anything is sent.
  const int known =
      options_.keepGoing ? std::max(options_.count, 1) : static_cast<int>(ports_.size());
  for (int unit = options_.firstUnit; unit < options_.firstUnit + known; ++unit) {
    if (Result<RadioImage> image = prepare(unit); !image) {
      jobFailure_ = ErrorPhrase(image.error());
      finishIfDone();
      return;
    }
  }
  for (const QString& port : ports_) lanes_.push_back(std::make_unique<FleetLane>(*this, port));
  for (auto& lane : lanes_) {
    if (options_.keepGoing) {
      lane->watch(0);
    } else {
      const int index = addRadio(lane->port());
      lane->startRadio(index, *prepare(radios_[static_cast<std::size_t>(index)].unit));
    }
  }
  finishIfDone();
}

int FleetJob::addRadio(const QString& port) {
  FleetRadio radio;
  radio.unit = options_.firstUnit + static_cast<int>(radios_.size());
  radio.port = port;
  radio.total = (options_.save ? rows::kCloneReadCount : 0) + rows::kCloneWriteCount +
                (options_.verify ? rows::kCloneReadCount : 0);
  radios_.push_back(radio);
  clocks_.emplace_back().start();
  const int index = static_cast<int>(radios_.size()) - 1;
  Q_EMIT radioAdded(index);
  return index;
}

void FleetJob::setState(int index, FleetState state, const Phrase& cause) {
  FleetRadio& radio = radios_[static_cast<std::size_t>(index)];
  radio.state = state;
  if (state == FleetState::Failed) radio.cause = cause;
  Q_EMIT radioStateChanged(index, state);
}

bool FleetJob::wantsMoreRadios() const {
  if (!running_ || cancelled_ || !options_.keepGoing) return false;
  return options_.count == 0 || static_cast<int>(radios_.size()) < options_.count;
}

void FleetJob::laneIdle(FleetLane& lane) {
  if (wantsMoreRadios()) lane.watch(options_.pollMs);
  finishIfDone();
}

void FleetJob::finishIfDone() {
  if (!running_ || master_) return;
  for (const auto& lane : lanes_) {
    if (lane->hasRadio()) return;
  }
  if (wantsMoreRadios()) return;
  running_ = false;
  for (auto& lane : lanes_) lane->cancel();
  QTimer::singleShot(0, this, [this] { Q_EMIT finished(); });
}

void FleetJob::cancel() {
  if (!running_) return;
  cancelled_ = true;
  if (master_) {
    master_->cancel();
    Retire(master_, this);
    jobFailure_ = Phrase(TextId::TransferCancelled);
  }
  for (auto& lane : lanes_) lane->cancel();
  finishIfDone();
}

bool FleetJob::succeeded() const {
  return jobFailure_.empty() && !radios_.empty() &&
         std::all_of(radios_.begin(), radios_.end(), [](const FleetRadio& r) { return r.ok(); });
}

}  // namespace zr518
