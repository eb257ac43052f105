// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help and the About box.
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "shell_fixture.h"
#include "ui/common/help.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/deviation_dialog.h"
#include "ui/dialogs/memory_map_dialog.h"
#include "ui/grid/channel_grid.h"

namespace zr518::testing {
namespace {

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
  for (const auto& c : cases) {
    EXPECT_EQ(HelpTopic(c.context, Language::English), QLatin1String(c.topic))
        << static_cast<int>(c.context);
  }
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
      const QString anchor = topic.mid(topic.indexOf(QLatin1Char('#')) + 1);
      EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
          << page << " " << static_cast<int>(context);
    }
  }
}

TEST_F(ShellTest, F1OpensTheExtractedManualAtTheFocusedControlsTopic) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  start();
  window->show();
  window->activateWindow();
  window->grid()->setFocus();
  window->grid()->setCurrentCell(4, 3);
  EXPECT_EQ(window->currentHelpContext(), HelpContext::GridDecode);
  window->showHelp();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  const QUrl url = catcher.urls[0];
  EXPECT_EQ(url.fragment(), "channels");
  EXPECT_TRUE(url.toLocalFile().endsWith("/manual.html"));
  EXPECT_TRUE(QFile::exists(url.toLocalFile()));
  EXPECT_TRUE(QFile::exists(HelpFolder() + "/manual.css"));
}

// F1 in each service window opens its own topic, in the window's language.
TEST_F(ShellTest, F1InTheServiceWindowsOpensTheirTopics) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  start();
  window->switchLanguage(Language::Chinese);
  window->show();
  const auto pressF1AndClose = [] {
    QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_F1);
    dialog->close();
  };
  QTimer::singleShot(0, window.get(), pressF1AndClose);
  window->showDeviation();
  QTimer::singleShot(0, window.get(), pressF1AndClose);
  window->showMemoryMap();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0].fragment(), "deviation");
  EXPECT_EQ(catcher.urls[1].fragment(), "memory-map");
  EXPECT_TRUE(catcher.urls[1].toLocalFile().endsWith("/manual_zh.html"));
}

TEST_F(ShellTest, F1InAnOpenMenuShowsTheHoveredEntrysTopic) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  start();
  window->show();
  auto* program = find<QMenu>(objname::kProgramMenu);
  program->popup(window->mapToGlobal(QPoint(10, 10)));
  program->setActiveAction(find(objname::kProgramWrite));
  EXPECT_EQ(window->currentHelpContext(), HelpContext::ProgramWrite);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(program, &f1);
  program->close();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0].fragment(), "write");
}

TEST(About, ShowsProductVersionAndRelease) {
  AboutDialog about(Language::English);
  EXPECT_EQ(about.windowTitle(), "About ZR518");
  EXPECT_EQ(about.findChild<QLabel*>(objname::kAboutText)->text(),
            "ZR518 RADIO PROGRAMMING SOFTWARE\nFOR ZR518\n\nVERSION 1.00\nRELEASE 11/16/2009  ");
  auto* ok = about.findChild<QPushButton*>(objname::kAboutOk);
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  QTimer::singleShot(0, ok, &QPushButton::click);
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace zr518::testing

#include "test_shell_help.moc"
