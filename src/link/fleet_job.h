// SPDX-License-Identifier: GPL-3.0-or-later
// One image into many radios at once: a conversation per port, side by side on the one event
// loop. Each radio in turn is backed up (optional), written, read back and compared (optional),
// and gets its own result; a radio that fails ends only its own conversations.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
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

enum class FleetState { Waiting, BackingUp, Writing, Verifying, Done, Failed };

// The text of a state ("writing"); a failed one with its cause ("failed: ...").
Phrase FleetStatePhrase(FleetState state, const Phrase& cause = {});

// One radio of the job and what became of it.
struct FleetRadio {
  enum class Verify { NotRun, Passed, Failed };

  int unit = 0;
  QString port;
  FleetState state = FleetState::Waiting;
  // The identification (0xD00..0xD06) as far as the radio has shown it: read in the back-up or
  // the read-back, or checked by the write; empty while unknown.
  std::string ident;
  QString backUp;       // the back-up's file, empty when none was kept
  int rowsWritten = 0;  // blocks the radio acknowledged
  Verify verify = Verify::NotRun;
  std::vector<int> rowsDiffering;  // the read-back differs in these rows
  Phrase cause;                    // why it failed
  qint64 elapsedMs = 0;            // from its first message to its result
  int done = 0;                    // rows moved over all its steps ...
  int total = 0;                   // ... of so many

  bool finished() const { return state == FleetState::Done || state == FleetState::Failed; }
  bool ok() const { return state == FleetState::Done; }
  // The time it still needs at the pace so far, or -1 before anything moved.
  qint64 msLeft() const;
};

struct FleetOptions {
  bool verify = true;
  int retries = 0;  // per conversation, as a single transfer gets them
  LinkTiming timing;
  int firstUnit = 1;
  // Watch the ports and program each radio that answers (dealer mode); end after count radios
  // (0: until cancelled). A port polls every pollMs while it has no radio.
  bool keepGoing = false;
  int count = 0;
  int pollMs = 1000;
  // The image unit n gets from the source (its own message, say); an error refuses the unit
  // before anything is sent to it. Unset: the source as it is.
  std::function<Result<RadioImage>(const RadioImage& source, int unit)> prepare;
  // Keeps the back-up of the radio of a unit on a port before its write; unset: no back-ups.
  std::function<SavedFile(const RadioImage& held, const QString& port, int unit)> save;
};

class FleetLane;

class FleetJob : public QObject {
  Q_OBJECT

 public:
  // ports in the order of their units; source: the image to write (or a master's, see below).
  FleetJob(QStringList ports, const RadioImage& source, FleetOptions options,
           TransportFactory transports, QObject* parent = nullptr);
  ~FleetJob() override;

  // Before start(): the image comes from the radio on this port, read once before anything else.
  void setMasterPort(const QString& port) { masterPort_ = port; }

  // Starts every port; finished() follows when every radio has its result (never from inside
  // start()).
  void start();
  // Stops every conversation; each radio not yet done fails as cancelled (a radio whose write
  // had begun says it is half-written); finished() follows.
  void cancel();

  const std::vector<FleetRadio>& radios() const { return radios_; }
  // Why nothing was started (a master radio that could not be read, a message that does not
  // fit a unit); empty otherwise.
  const Phrase& jobFailure() const { return jobFailure_; }
  // Every radio done, and there was at least one.
  bool succeeded() const;
  bool running() const { return running_; }

 Q_SIGNALS:
  void radioAdded(int index);
  void radioStateChanged(int index, zr518::FleetState state);
  void radioProgress(int index, int done, int total);
  void finished();

 private:
  friend class FleetLane;
  void begin(const RadioImage& source);
  Result<RadioImage> prepare(int unit) const;
  int addRadio(const QString& port);
  void setState(int index, FleetState state, const Phrase& cause = {});
  void laneIdle(FleetLane& lane);
  bool wantsMoreRadios() const;
  void finishIfDone();

  QStringList ports_;
  RadioImage source_;
  FleetOptions options_;
  TransportFactory transports_;
  QString masterPort_;
  std::unique_ptr<LinkSession> master_;
  int masterAttempts_ = 0;
  std::vector<std::unique_ptr<FleetLane>> lanes_;
  std::vector<FleetRadio> radios_;
  std::vector<QElapsedTimer> clocks_;
  Phrase jobFailure_;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace zr518
