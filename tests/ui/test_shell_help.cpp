// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help in the program's own help window, the web browser as an option, and the About box.
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "shell_fixture.h"
#include "ui/common/help.h"
#include "ui/common/help_window.h"
#include "ui/common/object_names.h"
#include "ui/common/window_texts.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/grid/channel_grid.h"
#include "version.h"

namespace zr518::testing {
namespace {

// Checks the way from a help context to a manual page: first the mapping from context to topic and
// the anchors in both manuals, then F1 in the main window, in a menu and in modal dialogs, and
// last the hand-over to the web browser and the About box. OnlyHelpWindow finds the help window by
// its owner, so the tests also establish which window it belongs to. Where a modal call would
// block, the checks are queued on a timer before the call. UrlCatcher takes the place of the
// browser and records the addresses it is given.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  void open(const QUrl& url) { urls << url; }
};

TEST(Help, ContextsLeadToTheirTopics) {
  const struct {
    HelpContext context;
    const char* topic;
  } cases[] = {
      // clang-format off
      {HelpContext::ProgramRead,           "manual.html#read"},
      {HelpContext::ProgramWrite,          "manual.html#write"},
      {HelpContext::FleetWrite,            "manual.html#fleet"},
      {HelpContext::FileSave,              "manual.html#save"},
      {HelpContext::PortMenu,              "manual.html#port"},
      {HelpContext::VfoOffset,             "manual.html#vfo"},
      {HelpContext::GridEncode,            "manual.html#channels"},
      {HelpContext::ChannelDelete,         "manual.html#channel-list"},
      {HelpContext::DeviationWindow,       "manual.html#deviation"},
      {HelpContext::MemoryMapWindow,       "manual.html#memory-map"},
      {HelpContext::None,                  "manual.html"},
      {static_cast<HelpContext>(9999),     "manual.html"},
      // clang-format on
  };
  // The cases include a context without a topic and a number outside the list; both must fall back
  // to the manual's start, a topic without a "#" part.
  for (const auto& c : cases) {
    EXPECT_EQ(HelpTopic(c.context, Language::English), QLatin1String(c.topic))
        << static_cast<int>(c.context);
  }
  // The language changes the page name but not the anchor, which is why the next test can look for
  // the English topics' anchors in both manuals.
  EXPECT_EQ(HelpTopic(HelpContext::ProgramRead, Language::Chinese), "manual_zh.html#read");
}

TEST(Help, EveryTopicAnchorExistsInBothManuals) {
  for (const char* page : {":/help/manual.html", ":/help/manual_zh.html"}) {
    QFile file(QString::fromLatin1(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    const QString html = QString::fromUtf8(file.readAll());
    for (HelpContext context : {HelpContext::FileMenu,
                                HelpContext::FileNew,
                                HelpContext::FileOpen,
                                HelpContext::FileSave,
                                HelpContext::FileSaveAs,
                                HelpContext::FileExit,
                                HelpContext::ModelMenu,
                                HelpContext::ModelInfo,
                                HelpContext::EditMenu,
                                HelpContext::OptionalFeatures,
                                HelpContext::BroadcastRadio,
                                HelpContext::EmbeddedMessage,
                                HelpContext::ProgramMenu,
                                HelpContext::ProgramRead,
                                HelpContext::ProgramWrite,
                                HelpContext::FleetWrite,
                                HelpContext::PortMenu,
                                HelpContext::LanguageMenu,
                                HelpContext::ChannelCopy,
                                HelpContext::VfoReceiveFrequency,
                                HelpContext::GridReceiveFrequency,
                                HelpContext::ChannelEditDialog,
                                HelpContext::VfoEditDialog,
                                HelpContext::DeviationWindow,
                                HelpContext::MemoryMapWindow}) {
      const QString topic = HelpTopic(context, Language::English);
      // Cuts "manual.html#read" down to "read". For a topic without "#", indexOf gives -1 and
      // mid(0) keeps the whole "manual.html", so the search for that id exposes a context in this
      // list that has lost its anchor.
      const QString anchor = topic.mid(topic.indexOf(QLatin1Char('#')) + 1);
      EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
          << page << " " << static_cast<int>(context);
    }
  }
}

// The help window of a window: there must be exactly one, shown, as the window's child.
HelpWindow* OnlyHelpWindow(const QWidget* owner) {
  // The search stops at direct children, so a help window owned by a dialog is not counted for the
  // main window above it.
  const QList<HelpWindow*> all =
      owner->findChildren<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
  EXPECT_EQ(all.size(), 1);
  // EXPECT records the failure but carries on, and ASSERT can't be used in a function that returns
  // a value, so this return keeps all[0] from being read on an empty list.
  if (all.size() != 1) return nullptr;
  EXPECT_TRUE(all[0]->isVisible());
  // Being a child settles ownership; isWindow makes sure it is still a top-level window and not a
  // widget embedded in its owner.
  EXPECT_TRUE(all[0]->isWindow());
  return all[0];
}

QPushButton* HelpButton(const HelpWindow* help, const char* name) {
  auto* button = help->findChild<QPushButton*>(QString::fromLatin1(name));
  EXPECT_NE(button, nullptr) << name;
  return button;
}

class ShellHelpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    start();
    window->show();
    QApplication::setActiveWindow(window.get());
    // QApplication::focusWidget() is null while no window of the program is active, and the F1
    // tests send their key to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
};

TEST_F(ShellHelpTest, F1OpensTheHelpWindowAtTheFocusedControlsTopicInTheWindowsLanguage) {
  window->grid()->setFocus();
  window->grid()->setCurrentCell(4, 3);
  // Guards the setup: if column 3 stopped meaning this context, the F1 checks below would be
  // testing something else.
  ASSERT_EQ(window->currentHelpContext(), HelpContext::GridDecode);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  HelpWindow* help = OnlyHelpWindow(window.get());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), "ZR518 Manual");
  // The browser holds the full resource address, while currentTopic() is compared without the
  // "qrc:/help/" prefix.
  EXPECT_EQ(help->browser()->source(), QUrl("qrc:/help/manual.html#channels"));
  EXPECT_EQ(help->currentTopic(), "manual.html#channels");
  // Looks at the rendered text too, since a source address alone doesn't show that the page has
  // content.
  EXPECT_TRUE(help->browser()->toPlainText().contains("Editing channels"));
  // The page is scrolled to the topic, which lies well below the start of the manual.
  QApplication::processEvents();
  EXPECT_GT(help->browser()->verticalScrollBar()->value(), 0);

  // The language switch relabels the help window and shows the same topic in Chinese.
  window->switchLanguage(Language::Chinese);
  EXPECT_EQ(help->windowTitle(), "ZR518 使用手册");
  EXPECT_EQ(HelpButton(help, objname::kHelpContents)->text(), "目录(&C)");
  EXPECT_EQ(help->currentTopic(), "manual_zh.html#channels");

  // F1 again reuses the window, now at the VFO's topic.
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* vfoFrequency = find<QWidget>(objname::kVfoReceiveFrequency);
  vfoFrequency->setFocus();
  QTest::keyClick(vfoFrequency, Qt::Key_F1);
  // Looked up afresh instead of reusing the pointer, because the count of one is what shows that
  // no second window was made.
  help = OnlyHelpWindow(window.get());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->currentTopic(), "manual_zh.html#vfo");
}

TEST_F(ShellHelpTest, HelpManualOpensTheStartAndTheButtonsGoBackAndForth) {
  QAction* manual = find(objname::kHelpManual);
  EXPECT_EQ(manual->text(), "&Manual");
  EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
  manual->trigger();
  HelpWindow* help = OnlyHelpWindow(window.get());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->currentTopic(), "manual.html");
  EXPECT_EQ(help->browser()->verticalScrollBar()->value(), 0);
  // The start page is the first in the history, so there is nothing to go back to yet.
  EXPECT_FALSE(HelpButton(help, objname::kHelpBack)->isEnabled());

  // A link of the contents moves inside the window; Back and Forward retrace it.
  help->browser()->setSource(QUrl("qrc:/help/manual.html#write"));
  EXPECT_EQ(help->currentTopic(), "manual.html#write");
  QTest::mouseClick(HelpButton(help, objname::kHelpBack), Qt::LeftButton);
  EXPECT_EQ(help->currentTopic(), "manual.html");
  QTest::mouseClick(HelpButton(help, objname::kHelpForward), Qt::LeftButton);
  EXPECT_EQ(help->currentTopic(), "manual.html#write");
  QTest::mouseClick(HelpButton(help, objname::kHelpContents), Qt::LeftButton);
  EXPECT_EQ(help->currentTopic(), "manual.html");

  // Escape closes the window; the next F1 shows it again.
  QApplication::setActiveWindow(help);
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  // Closing hides the window without destroying it, so help stays valid and showHelp() must bring
  // the same object back.
  QTest::keyClick(help, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
  window->showHelp();
  EXPECT_TRUE(help->isVisible());
}

// F1 in each service window opens its own topic in its own help window, in the window's language.
TEST_F(ShellHelpTest, F1InTheServiceWindowsOpensTheirTopics) {
  window->switchLanguage(Language::Chinese);
  QStringList topics;
  // Runs inside the modal loop of whichever service window is open. Looking for the help window
  // under the dialog, not the main window, checks its owner; closing the dialog ends the loop so
  // that the blocked call returns.
  const auto pressF1AndClose = [&topics] {
    QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_F1);
    if (HelpWindow* help = OnlyHelpWindow(dialog)) topics << help->currentTopic();
    dialog->close();
  };
  // Queued ahead of the blocking call. The second timer may be set only after the first window has
  // closed, or it could fire while that one is still open.
  QTimer::singleShot(0, window.get(), pressF1AndClose);
  window->showDeviation();
  QTimer::singleShot(0, window.get(), pressF1AndClose);
  window->showMemoryMap();
  EXPECT_EQ(topics, QStringList({"manual_zh.html#deviation", "manual_zh.html#memory-map"}));
}

TEST_F(ShellHelpTest, F1InAnOpenMenuShowsTheHoveredEntrysTopic) {
  auto* program = find<QMenu>(objname::kProgramMenu);
  // popup() returns at once, unlike exec(), so no timer is needed here; setActiveAction then
  // stands in for the mouse hovering over the entry.
  program->popup(window->mapToGlobal(QPoint(10, 10)));
  program->setActiveAction(find(objname::kProgramWrite));
  EXPECT_EQ(window->currentHelpContext(), HelpContext::ProgramWrite);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // Sent straight to the menu. The topic must come from its highlighted entry, not from the widget
  // that has the focus in the main window.
  QApplication::sendEvent(program, &f1);
  program->close();
  HelpWindow* help = OnlyHelpWindow(window.get());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->currentTopic(), "manual.html#write");
}

TEST_F(ShellHelpTest, F1InAModalDialogOpensAHelpWindowTheDialogDoesNotBlock) {
  bool seen = false;
  // Queued before the click at the end of the test, which doesn't return until the dialog is
  // rejected; seen shows that the lambda got past the dialog check.
  QTimer::singleShot(0, window.get(), [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpWindow* help = OnlyHelpWindow(dialog);
    if (help != nullptr) {
      EXPECT_EQ(help->currentTopic(), "manual.html#channel-edit");
      // A click reaches the help window although the dialog is modal (sent to the window as the
      // system sends it, so a window the dialog blocks would not get it).
      QPushButton* contents = HelpButton(help, objname::kHelpContents);
      // This overload takes the native window and a position inside it, so the button's centre is
      // first translated into the help window's coordinates.
      QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                        contents->mapTo(help, contents->rect().center()));
      EXPECT_EQ(help->currentTopic(), "manual.html");
    }
    // Ownership is the point: Qt lets a modal dialog's own child windows take input but blocks the
    // main window and its other children.
    EXPECT_EQ(FindHelpWindow(window.get()), nullptr) << "the main window has no help window";
    dialog->reject();
  });
  QTest::mouseClick(find<QPushButton>(objname::kChannelEditButton), Qt::LeftButton);
  EXPECT_TRUE(seen);
}

TEST_F(ShellHelpTest, TheHelpWindowHandsTheTopicToTheWebBrowser) {
  window->switchLanguage(Language::Chinese);
  window->grid()->setFocus();
  // Puts the focus context on a channel cell, which leads to the "channels" anchor expected in the
  // address below.
  window->grid()->setCurrentCell(2, 1);
  window->showHelp();
  HelpWindow* help = OnlyHelpWindow(window.get());
  ASSERT_NE(help, nullptr);

  UrlCatcher catcher;
  // Qt now passes "file" addresses to the catcher instead of starting a browser. It calls the slot
  // by name, so open must stay a slot known to the meta-object system. The handler is removed
  // right after the click because the catcher is a local object.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  QTest::mouseClick(HelpButton(help, objname::kHelpWebBrowser), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  const QUrl url = catcher.urls[0];
  EXPECT_EQ(url.fragment(), "channels");
  EXPECT_TRUE(url.toLocalFile().endsWith("/manual_zh.html"));
  // A browser can't read the program's built-in resources, so the page must exist as a real file,
  // with its style sheet beside it.
  EXPECT_TRUE(QFile::exists(url.toLocalFile()));
  EXPECT_TRUE(QFile::exists(HelpFolder() + "/manual.css"));

  // Where the pages cannot be written the user is told, in the window's language.
  QDir(HelpFolder()).removeRecursively();
  // A plain file now takes the folder's name, so the folder can't be created and writing the pages
  // must fail.
  QFile blocker(HelpFolder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The answer has to be queued before the call, since the message is put to the prompter while
  // openInWebBrowser() is running.
  prompter.answers.push_back(QMessageBox::Ok);
  EXPECT_FALSE(help->openInWebBrowser());
  // Clears the name again so that later calls can create the folder.
  blocker.remove();
  ASSERT_EQ(prompter.prompts.size(), 1u);
  EXPECT_TRUE(prompter.prompts[0].text.startsWith("无法打开帮助页面。"));
}

TEST(About, ShowsProductVersionAndRelease) {
  AboutDialog about(Language::English);
  EXPECT_EQ(about.windowTitle(), "About ZR518");
  // Compared exactly, including the two blanks at the end. The version comes from the constant, so
  // a new version number needs no change here.
  EXPECT_EQ(about.findChild<QLabel*>(objname::kAboutText)->text(),
            "ZR518 RADIO PROGRAMMING SOFTWARE\nFOR ZR518\n\nVERSION " + FromUtf8(kVersion) +
                "\nRELEASE 11/16/2009  ");
  auto* ok = about.findChild<QPushButton*>(objname::kAboutOk);
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  // exec() blocks until the box closes, so the click is queued first and runs in the box's own
  // event loop.
  QTimer::singleShot(0, ok, &QPushButton::click);
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

// The notice the licence asks an interactive program to show: copyright with the release's
// year, the licence's name, no warranty and where to read the licence, in the box's language.
TEST(About, ShowsCopyrightLicenceAndNoWarrantyInItsLanguage) {
  // Uses the first four characters of the release date. toInt() gives 0 for text that is not a
  // number, so a malformed date stops the test at the next line.
  const QString year = FromUtf8(kReleaseDate.substr(0, 4));
  ASSERT_GE(year.toInt(), 2026) << year.toStdString();
  struct Case {
    Language language;
    QStringList expected;
  };
  const Case cases[] = {
      {Language::English,
       {"Copyright © " + year + " The ZR518 programming software developers",
        "GNU General Public License, version 3 or later", "ABSOLUTELY NO WARRANTY",
        "https://www.gnu.org/licenses/"}},
      {Language::Chinese,
       {"版权所有 © " + year, "GNU 通用公共许可证第 3 版或更新版本", "不提供任何担保",
        "https://www.gnu.org/licenses/"}},
  };
  for (const Case& c : cases) {
    AboutDialog about(c.language);
    auto* notice = about.findChild<QLabel*>(AboutDialog::kLicenceObjectName);
    ASSERT_NE(notice, nullptr);
    // The label must show the text of licenceText() unchanged; the parts checked below then pin
    // what that text has to contain in each language.
    EXPECT_EQ(notice->text(), AboutDialog::licenceText(c.language));
    EXPECT_TRUE(notice->wordWrap());
    for (const QString& part : c.expected) {
      EXPECT_TRUE(notice->text().contains(part)) << part.toStdString();
    }
    // A percent sign left in the text would point to a placeholder such as %1 that was not filled
    // in.
    EXPECT_FALSE(notice->text().contains(QLatin1Char('%')));
    // The box keeps a sensible shape: the notice wraps instead of stretching it.
    about.adjustSize();
    // After adjustSize() the box has the size its contents ask for, so a notice that did not wrap
    // would show up here as excess width.
    EXPECT_LT(about.width(), about.screen()->availableGeometry().width());
  }
}

}  // namespace
}  // namespace zr518::testing

#include "test_shell_help.moc"
