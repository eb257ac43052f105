// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own help window: the manual, compiled in, in a rich-text browser with Back,
// Forward and Contents, so no web browser is needed. A button still hands the page to the
// desktop's browser for those who prefer it.
#pragma once

#include <QUrl>
#include <QWidget>

#include "model/text_table.h"
#include "ui/common/help_context.h"

class QPushButton;
class QTextBrowser;

namespace zr518 {

class Prompter;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own that stays with parent (a modal dialog's help window is the dialog's
  // child, so the dialog does not block it). The prompter tells the user when the web browser
  // cannot be given the page.
  HelpWindow(Prompter& prompter, Language language, QWidget* parent);

  // Shows the topic of context in the manual of language.
  void showTopic(HelpContext context, Language language);
  // Relabels the window and shows the same topic in the manual of language.
  void setLanguage(Language language);
  Language language() const { return language_; }
  // The page and anchor shown ("manual.html#read"), as HelpTopic gives them.
  QString currentTopic() const;
  QTextBrowser* browser() const { return browser_; }
  // Hands the page shown to the desktop's browser; false (and a warning) when that fails.
  bool openInWebBrowser();

 private:
  void applyLanguage();
  void showUrl(const QUrl& url);

  Prompter& prompter_;
  Language language_;
  QTextBrowser* browser_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* forwardButton_ = nullptr;
  QPushButton* contentsButton_ = nullptr;
  QPushButton* webBrowserButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

// Opens the help window of owner's window at the topic of context (one help window per window:
// it is reused and raised when it exists already) and returns it.
HelpWindow* ShowHelpWindow(QWidget* owner, HelpContext context, Language language,
                           Prompter& prompter);

// The help window of owner's window, or nullptr when none was opened.
HelpWindow* FindHelpWindow(const QWidget* owner);

}  // namespace zr518
