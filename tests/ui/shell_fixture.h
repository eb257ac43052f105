// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the main window tests: a prompter that answers from a script and records what it
// was asked, and a fixture that starts the window on fresh settings.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "sim/simulated_transport.h"
#include "ui/common/prompter.h"
#include "ui/main/main_window.h"
#include "ui/main/startup.h"

namespace zr518::testing {

// A named pipe at a path, for the files that must never be read or replaced. Windows has no
// pipes in its folders, so the cases that need one run on POSIX systems alone.
#ifdef _WIN32
constexpr bool kPipesInFolders = false;
inline bool MakePipe(const QByteArray&) { return false; }
#else
constexpr bool kPipesInFolders = true;
inline bool MakePipe(const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }
#endif

class ScriptedPrompter : public Prompter {
 public:
  // Every call in order: "ask:<text>", "open", "save:<proposed name>", "text:<label>",
  // "folder:<current>".
  std::vector<std::string> calls;
  std::vector<Prompt> prompts;
  std::deque<QMessageBox::StandardButton> answers;
  std::deque<QString> files;  // answers of the file dialogs; "" = cancelled
  std::deque<QString> texts;  // answers of the text question; a null QString = cancelled
  // Runs before a message box is answered (e.g. to look at the transfer window).
  std::function<void(QWidget* parent, const Prompt&)> onAsk;

  QMessageBox::StandardButton ask(QWidget* parent, const Prompt& prompt) override {
    calls.push_back("ask:" + prompt.text.toStdString());
    prompts.push_back(prompt);
    if (onAsk) onAsk(parent, prompt);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected message: " << prompt.text.toStdString();
      return QMessageBox::Cancel;
    }
    const QMessageBox::StandardButton answer = answers.front();
    answers.pop_front();
    return answer;
  }
  QString openFileName(QWidget*, const QString& filter) override {
    calls.push_back("open");
    lastFilter = filter;
    return next();
  }
  QString saveFileName(QWidget*, const QString& proposedName, const QString& filter) override {
    calls.push_back("save:" + proposedName.toStdString());
    lastFilter = filter;
    return next();
  }
  std::optional<QString> askText(QWidget*, const QString&, const QString& label,
                                 const QString&) override {
    calls.push_back("text:" + label.toStdString());
    if (texts.empty()) return std::nullopt;
    const QString text = texts.front();
    texts.pop_front();
    if (text.isNull()) return std::nullopt;
    return text;
  }

  // The print dialog: "print" in calls; printWith sets up the printer (a PDF file, say) and
  // says whether the dialog was accepted. Without it the dialog counts as cancelled.
  std::function<bool(QPrinter&)> printWith;
  bool choosePrinter(QWidget*, QPrinter& printer) override {
    calls.push_back("print");
    return printWith ? printWith(printer) : false;
  }

  // The folder dialog: "folder:<current>" in calls, answered from files.
  QString folderName(QWidget*, const QString&, const QString& current) override {
    calls.push_back("folder:" + current.toStdString());
    return next();
  }

  QString lastFilter;

 private:
  QString next() {
    if (files.empty()) {
      ADD_FAILURE() << "unexpected file dialog";
      return QString();
    }
    QString path = files.front();
    files.pop_front();
    return path;
  }
};

// Settings written as they would be by an earlier run ("name" -> value).
inline void WriteSettings(const std::vector<std::pair<QString, QVariant>>& values) {
  QSettings settings;
  settings.clear();
  settings.beginGroup(QStringLiteral("BackUp"));
  for (const auto& [name, value] : values) settings.setValue(name, value);
  settings.endGroup();
  settings.sync();
}

inline QVariant StoredSetting(const QString& name) {
  QSettings settings;
  return settings.value(QStringLiteral("BackUp/") + name);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { QSettings().clear(); }
  void TearDown() override {
    window.reset();
    EXPECT_TRUE(prompter.answers.empty()) << "answers left unused";
  }

  // Starts the window on the settings present now.
  MainWindow& start() {
    window = StartMainWindow(document, prompter, simulatedRadio.transports());
    return *window;
  }
  template <class T = QAction>
  T* find(const char* name) const {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void trigger(const char* name) { find<QAction>(name)->trigger(); }

  Document document;
  ScriptedPrompter prompter;
  // A new radio is of the document's band, as the window's is; it answers at once.
  SimulatedRadio simulatedRadio{SimulatedLine{.paced = false, .bandFrom = &document.image()}};
  std::unique_ptr<MainWindow> window;
};

// The window started, shown and active, so that keys reach it as a user's would.
class ActiveShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  ChannelGrid* grid() const { return window->grid(); }
  // A key press as the system delivers it: shortcuts first, then the focused widget.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }
};

}  // namespace zr518::testing
