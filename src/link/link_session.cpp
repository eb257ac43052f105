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
        transports_(std::move(transports)) {
    replyTimer_.setSingleShot(true);
    replyTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&replyTimer_, &QTimer::timeout, q_, [this] { run(engine_.replyTimedOut()); });
    deadlineTimer_.setSingleShot(true);
    QObject::connect(&deadlineTimer_, &QTimer::timeout, q_,
                     [this] { run(engine_.deadlinePassed()); });
    QObject::connect(&pauseTimer_, &TurnaroundTimer::elapsed, q_, [this] {
      if (stopping_) {
        stopNow();
        return;
      }
      run(engine_.turnaroundElapsed());
    });
  }

  void begin() {
    stopTimers();
    stopping_ = false;
    if (!transport_) {
      transport_ = transports_.make(portName_);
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

  void send(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || !transport_) return;
    transport_->write(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size())));
  }

  void run(const LinkCommand& cmd) {
    if (stopping_ && cmd.failure) {
      // The exchange in flight went wrong or unanswered: nothing more to learn from the radio.
      if (cmd.progressed) Q_EMIT q_->progress(engine_.progress(), engine_.progressRange());
      stopNow();
      return;
    }
    if (cmd.stopReplyTimer) replyTimer_.stop();
    if (cmd.stopDeadline) deadlineTimer_.stop();
    send(cmd.send);
    if (cmd.expect > 0 || cmd.restartReplyTimer) replyTimer_.start(timing_.replyTimeoutMs);
    if (cmd.pauseMs) pauseTimer_.start(timing_.turnaroundMs);
    if (cmd.startDeadline) deadlineTimer_.start(timing_.handshakeDeadlineMs);
    // Signals go last: a slot may start the conversation again from inside them.
    if (cmd.progressed) Q_EMIT q_->progress(engine_.progress(), engine_.progressRange());
    if (cmd.finished) {
      stopTimers();
      if (transport_) transport_->close();
      Q_EMIT q_->finished();
    } else if (cmd.failure) {
      stopTimers();
      // The port stays open for a Retry; a refused write has nothing more to say to the radio
      // than End, which lets it out of the conversation.
      if (!cmd.failure->offersRetry() && transport_) {
        if (transport_->isOpen()) send(engine_.abandon().send);
        transport_->close();
      }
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
    if (state != LinkEngine::State::AwaitingReply && state != LinkEngine::State::Turnaround &&
        state != LinkEngine::State::Draining) {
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
    deadlineTimer_.stop();
  }

  // A radio left in a conversation would take the next program's handshake for requests: it
  // gets End before the port closes.
  void cancel() {
    const LinkCommand end = engine_.abandon();
    stopTimers();
    if (transport_ && transport_->isOpen()) send(end.send);
    if (transport_) transport_->close();
  }

  void stop() {
    if (stopping_) return;
    switch (engine_.state()) {
      case LinkEngine::State::AwaitingReply:
      case LinkEngine::State::Turnaround:
        // The reply (or its time-out) and the radio's pause come first.
        stopping_ = true;
        return;
      case LinkEngine::State::Closing:
        return;  // End is out: the conversation completes by itself
      default:
        stopNow();
    }
  }

  void stopNow() {
    stopping_ = false;
    cancel();
    Q_EMIT q_->stopped();
  }

  LinkSession* q_;
  LinkEngine engine_;
  bool stopping_ = false;
  QString portName_;
  TransportFactory transports_;
  LinkTiming timing_;
  std::unique_ptr<ByteTransport> transport_;
  QTimer replyTimer_;
  QTimer deadlineTimer_;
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
void LinkSession::cancel() {
  d_->stopping_ = false;
  d_->cancel();
}
void LinkSession::stop() { d_->stop(); }
void LinkSession::setTiming(const LinkTiming& timing) { d_->timing_ = timing; }

const RadioImage& LinkSession::image() const { return d_->engine_.image(); }
int LinkSession::progressRange() const { return d_->engine_.progressRange(); }

}  // namespace zr518
