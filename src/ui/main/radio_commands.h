// SPDX-License-Identifier: GPL-3.0-or-later
// Read from Radio and Write to Radio as the main window runs them: the port probe, the VFO
// checks before a write, the confirmations and the transfer window. A read replaces the document
// only when it has completed.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "link/link_session.h"
#include "model/document.h"
#include "model/text_table.h"

class QWidget;

namespace zr518 {

class Prompter;

class RadioCommands : public QObject {
  Q_OBJECT

 public:
  RadioCommands(Document& document, Prompter& prompter, TransportFactory transports,
                QWidget* window, Language language = Language::English);

  void setLanguage(Language language) { language_ = language; }
  void setPortName(const QString& portName) { portName_ = portName; }
  QString portName() const { return portName_; }
  // The link's timing for the transfers (the tests shorten it).
  void setTiming(const LinkTiming& timing) { timing_ = timing; }

  // True when a read completed and the document now holds the radio's image.
  bool readFromRadio();
  // True when a write completed.
  bool writeToRadio();

 Q_SIGNALS:
  // A completed read replaced the image: the views redraw.
  void documentReplaced();
  void captionChanged();

 private:
  bool confirm(TextId first);
  // Probes the port; false (after telling the user) when it cannot be used.
  bool portUsable();

  Document& document_;
  Prompter& prompter_;
  QWidget* window_;
  Language language_;
  TransportFactory transports_;
  QString portName_;
  LinkTiming timing_;
};

}  // namespace zr518
