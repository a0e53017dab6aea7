#include "core/AppPaths.h"
#include "ui/qt/MainWindowView.h"
#include "ui/qt/QtDesktop.h"

#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kestrim::gui {
namespace {

class MainWindowViewTest : public ::testing::Test {
protected:
    MainWindowViewTest() {
        appPaths().settingsPath = dir.path("Kestrim.ini");
        model.load();
        view.refresh();
        view.show();
    }
    ~MainWindowViewTest() override { appPaths() = AppPaths{}; }

    template <typename W>
    W* find(const char* name) {
        W* widget = view.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    test::TempDir dir;
    test::ScriptedDesktop desktop;
    MainWindowModel model{desktop};
    MainWindowView view{model};
};

TEST_F(MainWindowViewTest, ShowsTheModelAtLoad) {
    auto* tabs = find<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_EQ(tabs->tabText(1), "Advanced Processing");
    EXPECT_FALSE(find<QPushButton>("btnKestrim")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>("chklowsrc")->isChecked());
    EXPECT_EQ(view.size(), QSize(481, 433));
    EXPECT_EQ(find<QToolButton>("Toolbar1_1")->toolTip(), "Open a HTML to Bust");
}

TEST_F(MainWindowViewTest, ClicksReachTheModelAndItsAnswerIsShown) {
    find<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QTest::mouseClick(find<QCheckBox>("chkremoveimages"), Qt::LeftButton);
    EXPECT_TRUE(model.advanced.chkremoveimages.checked);
    EXPECT_FALSE(find<QCheckBox>("chklowsrc")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkreplaceimage")->isChecked());
    EXPECT_EQ(model.site().replaceOption, "remove");
}

TEST_F(MainWindowViewTest, OpeningASiteFillsTheList) {
    dir.write("site/index.htm", "<IMG SRC=a.gif><IMG SRC=b.gif>");
    dir.write("site/a.gif", std::string(40000, 'a'));
    dir.write("site/b.gif", std::string(100, 'b'));
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    QTest::mouseClick(find<QToolButton>("Toolbar1_1"), Qt::LeftButton);
    auto* list = find<QListWidget>("lstImages");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), dir.hostPath("site/a.gif"));
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    EXPECT_TRUE(find<QPushButton>("btnKestrim")->isEnabled());
}

TEST(QtDesktopProgress, ShowsThePassInTheTitleUntilTheRunEnds) {
    QWidget window;
    QtDesktop desktop(&window);
    desktop.showProgress({"Replacement pass", 3, 10});
    EXPECT_EQ(window.windowTitle().toStdString(), "Kestrim - Replacement pass: image 3 of 10");
    desktop.showProgress({});
    EXPECT_EQ(window.windowTitle().toStdString(), "Kestrim");
}

} // namespace
} // namespace kestrim::gui

int main(int argc, char** argv) {
    // Widget tests need no display; test discovery at build time runs this binary too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
