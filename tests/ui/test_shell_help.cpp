// F1 help and the About box.
#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "shell_fixture.h"
#include "ui/common/help.h"
#include "ui/common/object_names.h"
#include "ui/dialogs/about_dialog.h"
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

TEST(Help, ContextNumbersLeadToTheirTopics) {
  const struct {
    int context;
    const char* topic;
  } cases[] = {{5100, "manual.html#read"},
               {5200, "manual.html#write"},
               {2300, "manual.html#save"},
               {6, "manual.html#port"},
               {7003, "manual.html#vfo"},
               {7010, "manual.html#channels"},
               {1004, "manual.html#channel-list"},
               {0, "manual.html"},
               {9999, "manual.html"}};
  for (const auto& c : cases) {
    EXPECT_EQ(HelpTopic(c.context, Language::English), QLatin1String(c.topic)) << c.context;
  }
  EXPECT_EQ(HelpTopic(5100, Language::Chinese), "manual_zh.html#read");
}

TEST(Help, EveryTopicAnchorExistsInBothManuals) {
  for (const char* page : {":/help/manual.html", ":/help/manual_zh.html"}) {
    QFile file(QString::fromLatin1(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    const QString html = QString::fromUtf8(file.readAll());
    for (int context : {2,    2100, 2200, 2300, 2400, 2600, 3, 3100, 4,    4100,
                        4300, 4400, 5,    5100, 5200, 6,    7, 1001, 7001, 7007}) {
      const QString topic = HelpTopic(context, Language::English);
      const QString anchor = topic.mid(topic.indexOf(QLatin1Char('#')) + 1);
      EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(anchor))) << page << " " << context;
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
  EXPECT_EQ(window->currentHelpContext(), 7009);
  window->showHelp();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  const QUrl url = catcher.urls[0];
  EXPECT_EQ(url.fragment(), "channels");
  EXPECT_TRUE(url.toLocalFile().endsWith("/manual.html"));
  EXPECT_TRUE(QFile::exists(url.toLocalFile()));
  EXPECT_TRUE(QFile::exists(HelpFolder() + "/manual.css"));
}

TEST_F(ShellTest, F1InAnOpenMenuShowsTheHoveredEntrysTopic) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  start();
  window->show();
  auto* program = find<QMenu>(objname::kProgramMenu);
  program->popup(window->mapToGlobal(QPoint(10, 10)));
  program->setActiveAction(find(objname::kProgramWrite));
  EXPECT_EQ(window->currentHelpContext(), 5200);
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
