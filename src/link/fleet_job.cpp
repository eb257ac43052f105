// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/fleet_job.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

#include "link/link_engine.h"
#include "link/write_verify.h"
#include "model/settings_record.h"
#include "model/text_ids.h"

namespace zr518 {
namespace {

constexpr int kReadRows = 256;
constexpr int kWriteRows = 238;

Phrase With(const Phrase& what, const Phrase& detail) {
  if (detail.empty()) return what;
  return Phrase(TextId::FleetCauseWithDetail, {what, detail});
}

// A failed conversation in words: what happened, then why as far as the engine or the system
// can tell.
Phrase FailurePhrase(const TransferFailure& failure) {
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

// An error of the caller's (a message that does not fit) in words, its detail in its %1 or after.
Phrase ErrorPhrase(const Error& error) {
  if (Text(error.text, Language::English).find("%1") != std::string_view::npos) {
    return Phrase(error.text, {Phrase::Literal(error.detail)});
  }
  return With(Phrase(error.text), Phrase::Literal(error.detail));
}

std::string Ident(const RadioImage& image) { return Settings(image).identAndModel(); }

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

// Gets rid of an object that may be emitting a signal right now. Its owner stays its parent
// until then, so nothing is left behind when the event loop ends first.
template <class T>
void Retire(std::unique_ptr<T>& object, QObject* owner) {
  if (!object) return;
  object->setParent(owner);
  object.release()->deleteLater();
}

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

QString FleetBackUpFileName(const QString& port, int unit, const QDateTime& when) {
  // The port as a name part: "/dev/ttyUSB0" -> "ttyUSB0", "sim:2" -> "sim2".
  QString name = port.section(QLatin1Char('/'), -1);
  name.remove(QLatin1Char(':'));
  if (name.isEmpty()) name = QStringLiteral("port");
  return QStringLiteral("%1-backup-%2-%3-unit%4.dat")
      .arg(QString::fromLatin1(kProductName.data(), static_cast<qsizetype>(kProductName.size())),
           when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")), name)
      .arg(unit, 2, 10, QLatin1Char('0'));
}

// One port of the job: the radio on it now, its conversations one after the other, and in
// dealer mode the polls for the next radio.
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
    image_ = image;
    base_ = 0;
    run(job_.options_.backUpFolder.isEmpty() ? Step::Write : Step::BackUp);
  }

  // Dealer mode: asks the port for a radio now and then.
  void watch(int delayMs) { pollTimer_.start(delayMs); }

  void cancel() {
    pollTimer_.stop();
    Retire(probe_, this);
    if (radio_ < 0) return;
    if (session_) session_->cancel();
    Phrase cause(TextId::TransferCancelled);
    const int written = radio().rowsWritten;
    if (step_ == Step::Write && written > 0) {
      cause = With(cause, Phrase(TextId::FleetHalfWritten, {Number(written), Number(kWriteRows)}));
    }
    end(FleetState::Failed, cause);
  }

 private:
  enum class Step { BackUp, Write, Verify };

  static Phrase Number(int n) { return Phrase::Literal(std::to_string(n)); }
  FleetRadio& radio() { return job_.radios_[static_cast<std::size_t>(radio_)]; }

  void run(Step step) {
    step_ = step;
    attempts_ = 0;
    const bool write = step == Step::Write;
    job_.setState(radio_, write                  ? FleetState::Writing
                          : step == Step::BackUp ? FleetState::BackingUp
                                                 : FleetState::Verifying);
    Retire(session_, this);
    session_ =
        std::make_unique<LinkSession>(write ? Conversation::CloneWrite : Conversation::CloneRead,
                                      port_, write ? image_ : RadioImage{}, job_.transports_);
    session_->setTiming(job_.options_.timing);
    LinkSession* session = session_.get();
    connect(session, &LinkSession::progress, this, [this, write](int value, int) {
      FleetRadio& r = radio();
      if (write) r.rowsWritten = std::max(r.rowsWritten, value);
      r.done = base_ + value;
      r.elapsedMs = job_.clocks_[static_cast<std::size_t>(radio_)].elapsed();
      Q_EMIT job_.radioProgress(radio_, r.done, r.total);
    });
    // The session must not go away inside its own signal: the next step starts afterwards.
    connect(session, &LinkSession::finished, this, [this, session] {
      QTimer::singleShot(0, this, [this, session] {
        if (session == session_.get()) stepFinished();
      });
    });
    connect(session, &LinkSession::failed, this, [this, session](const TransferFailure& f) {
      QTimer::singleShot(0, this, [this, session, f] {
        if (session == session_.get()) stepFailed(f);
      });
    });
    session_->start();
  }

  void stepFinished() {
    FleetRadio& r = radio();
    switch (step_) {
      case Step::BackUp: {
        r.ident = Ident(session_->image());
        if (!keepBackUp(session_->image())) return;
        base_ += kReadRows;
        run(Step::Write);
        return;
      }
      case Step::Write:
        r.ident = Ident(image_);  // the write checked the radio's identification against it
        r.rowsWritten = kWriteRows;
        base_ += kWriteRows;
        if (job_.options_.verify) {
          run(Step::Verify);
        } else {
          end(FleetState::Done, {});
        }
        return;
      case Step::Verify: {
        r.ident = Ident(session_->image());
        r.rowsDiffering = RowsNotWritten(image_, session_->image());
        if (r.rowsDiffering.empty()) {
          r.verify = FleetRadio::Verify::Passed;
          end(FleetState::Done, {});
        } else {
          r.verify = FleetRadio::Verify::Failed;
          end(FleetState::Failed,
              Phrase(TextId::VerifyFailed, {Phrase::Literal(DescribeRows(r.rowsDiffering))}));
        }
        return;
      }
    }
  }

  bool keepBackUp(const RadioImage& held) {
    FleetRadio& r = radio();
    QDir folder(job_.options_.backUpFolder);
    QString path =
        folder.filePath(FleetBackUpFileName(port_, r.unit, QDateTime::currentDateTime()));
    // A radio on the same port and unit within one second (a job run again at once) keeps both.
    for (int n = 2; QFile::exists(path); ++n) {
      path.replace(QRegularExpression(QStringLiteral("(-\\d+)?\\.dat$")),
                   QStringLiteral("-%1.dat").arg(n));
    }
    Status saved = Error{TextId::FileSystemError, folder.path().toStdString()};
    if (folder.mkpath(QStringLiteral(".")) && job_.options_.save) {
      saved = job_.options_.save(QFile::encodeName(path).toStdString(), held);
    }
    if (!saved) {
      end(FleetState::Failed,
          With(Phrase(TextId::BackUpSaveFailed),
               Phrase::Literal(path.toStdString() + ": " + saved.error().detail)));
      return false;
    }
    r.backUp = path;
    return true;
  }

  void stepFailed(const TransferFailure& failure) {
    if (failure.offersRetry() && attempts_ < job_.options_.retries) {
      ++attempts_;
      radio().done = base_;
      session_->retry();
      return;
    }
    FleetRadio& r = radio();
    Phrase cause = FailurePhrase(failure);
    if (step_ == Step::BackUp) {
      cause = With(Phrase(TextId::BackUpReadFailed), cause);
    } else if (step_ == Step::Verify) {
      r.verify = FleetRadio::Verify::Failed;
      cause = With(Phrase(TextId::VerifyReadFailed), cause);
    } else if (r.rowsWritten > 0) {
      cause = With(cause,
                   Phrase(TextId::FleetHalfWritten, {Number(r.rowsWritten), Number(kWriteRows)}));
    }
    end(FleetState::Failed, cause);
  }

  void end(FleetState state, const Phrase& cause) {
    Retire(session_, this);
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
  RadioImage image_;
  Step step_ = Step::Write;
  int base_ = 0;  // rows moved by the radio's earlier steps
  int attempts_ = 0;
  bool mustLeave_ = false;
  std::unique_ptr<LinkSession> session_;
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
      jobFailure_ = With(Phrase(TextId::FleetMasterReadFailed), FailurePhrase(f));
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
  radio.total = (options_.backUpFolder.isEmpty() ? 0 : kReadRows) + kWriteRows +
                (options_.verify ? kReadRows : 0);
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
