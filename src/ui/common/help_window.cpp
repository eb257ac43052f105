// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/help_window.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>

#include "ui/common/help.h"
#include "ui/common/object_names.h"
#include "ui/common/prompter.h"
#include "ui/common/window_texts.h"

namespace zr518 {
namespace {

// Any language other than Chinese gets the English page, so a newly added language falls back to
// manual.html until it has a case here.
QString ManualPage(Language language) {
  return language == Language::Chinese ? QStringLiteral("manual_zh.html")
                                       : QStringLiteral("manual.html");
}

// The button starts without a parent or text. Adding the row to the window's layout makes it a
// child of the window, and applyLanguage() fills in the text.
QPushButton* AddButton(QBoxLayout* row, const char* name) {
  auto* button = new QPushButton;
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace

HelpWindow::HelpWindow(Prompter& prompter, Language language, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter_(prompter), language_(language) {
  setObjectName(QString::fromLatin1(objname::kHelpWindow));

  auto* buttons = new QHBoxLayout;
  backButton_ = AddButton(buttons, objname::kHelpBack);
  forwardButton_ = AddButton(buttons, objname::kHelpForward);
  contentsButton_ = AddButton(buttons, objname::kHelpContents);
  buttons->addStretch(1);
  webBrowserButton_ = AddButton(buttons, objname::kHelpWebBrowser);
  closeButton_ = AddButton(buttons, objname::kHelpClose);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QString::fromLatin1(objname::kHelpBrowser));
  // Links of the manual stay in the window; a link to a web site goes to the browser.
  browser_->setOpenExternalLinks(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  // A new browser has no history, so both buttons start disabled. From then on the browser's
  // availability signals below switch them.
  backButton_->setEnabled(false);
  forwardButton_->setEnabled(false);
  connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QPushButton::setEnabled);
  // The lambda reads language_ at the click, so Contents opens the current manual even after
  // setLanguage() has changed it.
  connect(contentsButton_, &QPushButton::clicked, this,
          [this] { showUrl(HelpResourceUrl(ManualPage(language_))); });
  connect(webBrowserButton_, &QPushButton::clicked, this, [this] { openInWebBrowser(); });
  // Closing only hides the window, as WA_DeleteOnClose is not set here. FindHelpWindow() can
  // therefore still find it, and it reopens with its history.
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
  // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  // Room for the manual's lines at the size of the window's font.
  resize(fontMetrics().averageCharWidth() * 100, fontMetrics().lineSpacing() * 40);
  // This comes last because it sets text on all five buttons, which must exist by now.
  applyLanguage();
}

void HelpWindow::showTopic(HelpContext context, Language language) {
  if (language != language_) {
    language_ = language;
    applyLanguage();
  }
  showUrl(HelpResourceUrl(HelpTopic(context, language_)));
}

void HelpWindow::setLanguage(Language language) {
  if (language == language_) return;
  language_ = language;
  applyLanguage();
  // The same topic in the other manual: both carry the same anchors.
  const QUrl shown = browser_->source();
  // With no topic opened yet, the new labels are enough; the next showTopic() picks the page.
  if (shown.isEmpty()) return;
  const QString fragment = shown.fragment();
  // QUrl::fragment() leaves out the '#', so it is put back, and only when there is an anchor.
  // Switching to Chinese at "manual.html#read" thus gives "manual_zh.html#read".
  showUrl(HelpResourceUrl(ManualPage(language_) +
                          (fragment.isEmpty() ? QString() : QLatin1Char('#') + fragment)));
}

// Before any page is shown, this names the start page of the current manual, so openInWebBrowser()
// has something to open. Otherwise the path is dropped and just the file name and anchor remain.
QString HelpWindow::currentTopic() const {
  const QUrl shown = browser_->source();
  if (shown.isEmpty()) return ManualPage(language_);
  const QString fragment = shown.fragment();
  return shown.fileName() + (fragment.isEmpty() ? QString() : QLatin1Char('#') + fragment);
}

bool HelpWindow::openInWebBrowser() {
  if (OpenHelpInWebBrowser(currentTopic())) return true;
  prompter_.ask(this, Prompt{QMessageBox::Warning, ProductName(),
                             UiText(TextId::HelpUnavailable, language_) + QStringLiteral("\n\n") +
                                 HelpFolder(),
                             QMessageBox::Ok, QMessageBox::Ok});
  return false;
}

void HelpWindow::applyLanguage() {
  setWindowTitle(UiText(TextId::HelpWindowTitle, language_).arg(ProductName()));
  backButton_->setText(UiText(TextId::HelpBack, language_));
  forwardButton_->setText(UiText(TextId::HelpForward, language_));
  contentsButton_->setText(UiText(TextId::HelpContents, language_));
  webBrowserButton_->setText(UiText(TextId::HelpOpenInWebBrowser, language_));
  closeButton_->setText(UiText(TextId::HelpClose, language_));
}

void HelpWindow::showUrl(const QUrl& url) {
  // Another anchor of the page shown only scrolls; either way Back returns to where it was.
  browser_->setSource(url);
}

HelpWindow* FindHelpWindow(const QWidget* owner) {
  // Only direct children count. Otherwise the main window could pick up the help window that
  // belongs to one of its dialogs.
  return owner->window()->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

HelpWindow* ShowHelpWindow(QWidget* owner, HelpContext context, Language language,
                           Prompter& prompter) {
  HelpWindow* help = FindHelpWindow(owner);
  // The parent is the same window that FindHelpWindow() searches, which is what makes reuse work,
  // and Qt deletes the help window with it. The prompter is kept by reference from this first
  // call, so it must outlive the window; a prompter passed on a later call is not used.
  if (help == nullptr) help = new HelpWindow(prompter, language, owner->window());
  help->showTopic(context, language);
  help->show();
  // A reused window may be open behind others, where show() alone would not bring it forward.
  help->raise();
  help->activateWindow();
  return help;
}

}  // namespace zr518
