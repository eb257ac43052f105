// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_session.h"

#include <QTimer>

#include "link/byte_transport.h"
#include "link/turnaround_timer.h"

namespace zr518 {

class LinkSessionPrivate {
 public:
  LinkSessionPrivate(LinkSession* q, Conversation conversation, QString portName,
                     const RadioImage& source, TransportFactory transports)
      : q_(q),
        engine_(conversation, source),
        portName_(std::move(portName)),
        source_(source),
        transports_(std::move(transports)) {
    replyTimer_.setSingleShot(true);
    replyTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&replyTimer_, &QTimer::timeout, q_, [this] { run(engine_.replyTimedOut()); });
    QObject::connect(&pauseTimer_, &TurnaroundTimer::elapsed, q_,
                     [this] { run(engine_.turnaroundElapsed()); });
  }

  void begin() {
    stopTimers();
    if (!transport_) {
      transport_ = transports_(portName_, source_, timing_);
      QObject::connect(transport_.get(), &ByteTransport::bytesArrived, q_,
                       [this](const QByteArray& bytes) {
                         run(engine_.bytesArrived(std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size()))));
                       });
      QObject::connect(transport_.get(), &ByteTransport::lost, q_,
                       [this](const QString& why) { onLost(why); });
    }
    if (!transport_->isOpen()) {
      if (Status opened = transport_->open(); !opened) {
        engine_.cancel();
        Q_EMIT q_->failed(TransferFailure{TransferFailure::Kind::PortOpen, opened.error()});
        return;
      }
    }
    // Leftovers of an earlier attempt must not be taken for the first reply.
    transport_->discard();
    Q_EMIT q_->progress(0, engine_.progressRange());
    run(engine_.start());
  }

  void run(const LinkCommand& cmd) {
    if (cmd.stopReplyTimer) replyTimer_.stop();
    if (!cmd.send.empty() && transport_) {
      transport_->write(QByteArray(reinterpret_cast<const char*>(cmd.send.data()),
                                   static_cast<qsizetype>(cmd.send.size())));
    }
    if (cmd.expect > 0 || cmd.restartReplyTimer) replyTimer_.start(timing_.replyTimeoutMs);
    if (cmd.pauseMs) pauseTimer_.start(timing_.turnaroundMs);
    // Signals go last: a slot may start the conversation again from inside them.
    if (cmd.progressed) Q_EMIT q_->progress(engine_.progress(), engine_.progressRange());
    if (cmd.finished) {
      stopTimers();
      if (transport_) transport_->close();
      Q_EMIT q_->finished();
    } else if (cmd.failure) {
      stopTimers();
      // The port stays open for a Retry; a refused write has nothing more to say to the radio.
      if (!cmd.failure->offersRetry() && transport_) transport_->close();
      Q_EMIT q_->failed(*cmd.failure);
    }
  }

  void onLost(const QString& why) {
    const auto state = engine_.state();
    if (state == LinkEngine::State::Closing) {
      // End is out and every reply was in: the transfer is complete.
      run(engine_.turnaroundElapsed());
      return;
    }
    if (state != LinkEngine::State::AwaitingReply && state != LinkEngine::State::Turnaround) {
      return;
    }
    engine_.cancel();
    stopTimers();
    if (transport_) transport_->close();
    Q_EMIT q_->failed(TransferFailure{TransferFailure::Kind::PortLost,
                                      Error{TextId::ConnectionLost, why.toStdString()}});
  }

  void stopTimers() {
    replyTimer_.stop();
    pauseTimer_.stop();
  }

  void cancel() {
    engine_.cancel();
    stopTimers();
    if (transport_) transport_->close();
  }

  LinkSession* q_;
  LinkEngine engine_;
  QString portName_;
  RadioImage source_;
  TransportFactory transports_;
  LinkTiming timing_;
  std::unique_ptr<ByteTransport> transport_;
  QTimer replyTimer_;
  TurnaroundTimer pauseTimer_;
};

LinkSession::LinkSession(Conversation conversation, QString portName, const RadioImage& source,
                         TransportFactory transports, QObject* parent)
    : QObject(parent),
      d_(std::make_unique<LinkSessionPrivate>(this, conversation, std::move(portName), source,
                                              std::move(transports))) {}

LinkSession::~LinkSession() { d_->cancel(); }

void LinkSession::start() { d_->begin(); }
void LinkSession::retry() { d_->begin(); }
void LinkSession::cancel() { d_->cancel(); }
void LinkSession::setTiming(const LinkTiming& timing) { d_->timing_ = timing; }

const RadioImage& LinkSession::image() const { return d_->engine_.image(); }
int LinkSession::progressRange() const { return d_->engine_.progressRange(); }

}  // namespace zr518
