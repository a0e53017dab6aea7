/*
 * Drives the main window and the windows opened from it with simulated clicks and keys, then
 * compares three places: the widgets, the models behind them and the stored settings. A fixture
 * builds a temporary site, points the settings file into it and shows the main view on a desktop
 * that records message boxes. Modeless windows are operated straight after the click that opens
 * them; for modal ones the actions must be queued beforehand, because the opening call does not
 * return until the window closes.
 */
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/DiskFiles.h"
#include "ui/qt/main/MainWindowView.h"
#include "ui/qt/common/QtDesktop.h"
#include "ui/qt/common/WindowViews.h"

#include "tests/support/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace kestrim::gui {
namespace {

// The Qt desktop with its real windows, whose message boxes are recorded instead of shown.
class RecordingDesktop : public QtDesktop {
  public:
    // Records the caption first and the text second, the order in which the tests compare the
    // pairs.
    void messageBox(std::string_view text, std::string_view caption, MessageIcon) override {
        messages.emplace_back(std::string(caption), std::string(text));
    }
    // Answers No to every question, so a step that needs a Yes would not go ahead; a test can also
    // check that no question was asked.
    bool askYesNo(std::string_view text, std::string_view caption, MessageIcon) override {
        questions.emplace_back(std::string(caption), std::string(text));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> messages, questions;
};

// Holds a temporary directory, the models and a shown main window. It changes two things that
// belong to the whole process, the current directory and the application paths, so both have to be
// put back afterwards.
class SecondaryWindowsView : public ::testing::Test {
  protected:
    // The order matters: the settings path is set before the model loads, so that no real settings
    // are read, and the window factories and the owner are in place before a click can open a
    // window. The old current directory is taken in the initialiser, before the body changes it.
    SecondaryWindowsView() : startedIn(std::filesystem::current_path()) {
        platform::appPaths().settingsPath = dir.path("Kestrim.ini");
        dir.makeDir("site/pages");
        dir.makeDir("out");
        // The chooser's lists start in the process's current directory.
        std::filesystem::current_path(dir.host());
        addWindowViews(desktop);
        desktop.setOwner(&view);
        model.load();
        view.refresh();
        view.show();
        // Simulated input needs a window that the platform has really shown and activated, so the
        // constructor waits for that.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // Leaves the temporary directory before the member that owns it is destroyed, and resets the
    // paths so that the next test does not inherit this settings file.
    ~SecondaryWindowsView() override {
        std::filesystem::current_path(startedIn);
        platform::appPaths() = platform::AppPaths{};
    }

    // Searches all descendants by object name. A miss is reported but does not stop the test, and
    // the null pointer is returned, so a caller that can meet a miss must check it before use.
    template <typename W> W* find(QWidget* within, const char* name) {
        W* widget = within->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Secondary windows are children of the main view, so this also finds one that has been closed
    // and is just hidden. Finding a window is therefore no proof that it is open; the tests check
    // isVisible() for that.
    QWidget* window(const char* formName) { return find<QWidget>(&view, formName); }
    QWidget* openOptions() {
        QTest::mouseClick(find<QToolButton>(&view, "Toolbar1_2"), Qt::LeftButton);
        QWidget* options = window("frmOption");
        EXPECT_TRUE(options && options->isVisible());
        return options;
    }
    // The folder button sits on the advanced tab, which must be current before the button can be
    // clicked.
    QWidget* openSaveChooser() {
        find<QTabWidget>(&view, "SSTab1")->setCurrentIndex(tabAdvanced);
        QTest::mouseClick(find<QToolButton>(&view, "picGetdir"), Qt::LeftButton);
        QWidget* chooser = window("frmSelectdir");
        EXPECT_TRUE(chooser && chooser->isVisible());
        return chooser;
    }
    // Opens a directory shown in the chooser's tree as the user does: select it, press Enter.
    void openDirectory(QWidget* chooser, const QString& name) {
        auto* tree = find<QTreeWidget>(chooser, "Dir1");
        // Exactly one match is required: with two directories of the same name the test could not
        // tell which it opened. The recursive flag also finds entries below the top level of the
        // tree.
        const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        tree->setCurrentItem(items[0]);
        QTest::keyClick(tree, Qt::Key_Return);
    }
    // Checks that a screen reader would have a name to speak for each button, line edit, combo box
    // and tree. Other widgets, such as labels and plain containers, are passed over.
    void expectNamed(QWidget* window) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLineEdit*>(widget) &&
                !qobject_cast<QComboBox*>(widget) && !qobject_cast<QTreeWidget*>(widget))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
        }
    }

    // Members are built from top to bottom and destroyed in reverse. The model keeps to the
    // desktop and files given to it, and the view to the model, so each must be declared after
    // what it uses.
    std::filesystem::path startedIn;
    test::TempDir dir;
    RecordingDesktop desktop;
    platform::DiskFiles files;
    MainWindowModel model{desktop, files};
    MainWindowView view{model};
};

TEST_F(SecondaryWindowsView, OptionsOpensFromTheToolbarAndOkStoresTheWholeSite) {
    QWidget* options = openOptions();
    EXPECT_EQ(options->windowTitle(), "Options");
    EXPECT_GE(options->width(), 370);
    EXPECT_GE(options->height(), 233);
    // With nothing stored yet, the narrower scope is the preset, so the click on the other button
    // below is a real change.
    EXPECT_TRUE(find<QRadioButton>(options, "optSelectedOnly")->isChecked());
    QTest::mouseClick(find<QRadioButton>(options, "optAll"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(options, "btnOkay"), Qt::LeftButton);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "All");
    // OK has to reach both the settings file and the running model; checking one would not show
    // that the other was updated.
    EXPECT_EQ(model.processing.whatToBust, CrawlScope::WholeSite);
    EXPECT_TRUE(view.isVisible());
}

TEST_F(SecondaryWindowsView, OptionsCancelStoresNothing) {
    QWidget* options = openOptions();
    QTest::mouseClick(find<QCheckBox>(options, "chkSplash"), Qt::LeftButton);
    QTest::mouseClick(find<QRadioButton>(options, "optUseLastDir"), Qt::LeftButton);
    // Choosing the last used directory makes a default directory pointless, so its text field and
    // folder button are switched off at once, before OK or Cancel.
    EXPECT_FALSE(find<QLineEdit>(options, "txtDefaultdir")->isEnabled());
    EXPECT_FALSE(find<QToolButton>(options, "picGetdir")->isEnabled());
    QTest::mouseClick(find<QPushButton>(options, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(model.options.isOpen());
    // An entry that was never written reads as an empty string, which is how the test tells that
    // Cancel stored nothing.
    EXPECT_EQ(platform::readSetting("Animations", "Splash"), "");
    EXPECT_EQ(platform::readSetting("General", "OpenOption"), "");
}

TEST_F(SecondaryWindowsView, TheSaveFolderButtonOpensTheChooserOnTop) {
    QWidget* chooser = openSaveChooser();
    EXPECT_EQ(chooser->windowTitle(), "Select Save Directory");
    EXPECT_TRUE(chooser->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(chooser->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(find<QComboBox>(chooser, "Drive1")->currentText(), "/");
    // Confirming without having opened a directory closes the chooser with a notice and leaves the
    // save directory at its preset, as the last check shows.
    QTest::mouseClick(find<QPushButton>(chooser, "btnSelectdon"), Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0],
              (std::pair<std::string, std::string>("No Update", "No new path selected.  No update made")));
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(find<QLineEdit>(&view, "txtsavedir")->text(), "SmallVersion");
}

TEST_F(SecondaryWindowsView, AChosenSaveDirectoryReachesTheMainWindow) {
    QWidget* chooser = openSaveChooser();
    openDirectory(chooser, "out");
    // Opening a directory already records it in the chooser's model, but the main window's field
    // takes it over after the button is pressed.
    EXPECT_EQ(model.chooser.chosenPath, dir.hostPath("out"));
    QTest::mouseClick(find<QPushButton>(chooser, "btnSelectdon"), Qt::LeftButton);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(find<QLineEdit>(&view, "txtsavedir")->text().toStdString(), dir.hostPath("out"));
    EXPECT_EQ(find<QTabWidget>(&view, "SSTab1")->currentIndex(), tabAdvanced);
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), dir.hostPath("out"));

    // Opens the chooser a second time to show that Cancel closes both the window and its model
    // after an earlier successful choice.
    chooser = openSaveChooser();
    QTest::mouseClick(find<QPushButton>(chooser, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(model.chooser.isOpen());
}

TEST_F(SecondaryWindowsView, TheOptionsFolderButtonFillsItsDefaultDirectory) {
    QWidget* options = openOptions();
    // Both the main window and the options window have a button named picGetdir. Searching within
    // the options window picks the one that fills the default HTML directory.
    QTest::mouseClick(find<QToolButton>(options, "picGetdir"), Qt::LeftButton);
    QWidget* chooser = window("frmSelectdir");
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Select Default HTML Directory");
    openDirectory(chooser, "site");
    QTest::mouseClick(find<QPushButton>(chooser, "btnSelectdon"), Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(find<QLineEdit>(options, "txtDefaultdir")->text().toStdString(), dir.hostPath("site"));
    // The chooser fills just the field of the options window. The setting stays unwritten because
    // OK has not been pressed there.
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "");
}

TEST_F(SecondaryWindowsView, EveryControlOfBothWindowsHasAnAccessibleName) {
    QWidget* options = openOptions();
    expectNamed(options);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find<QPushButton>(options, "btnCancel"))
                  ->text(QAccessible::Name),
              "Cancel");
    QTest::mouseClick(find<QToolButton>(options, "picGetdir"), Qt::LeftButton);
    expectNamed(window("frmSelectdir"));
}

// The smallest possible model: its form name is the key under which the desktop finds the factory
// for its view.
struct PlainWindow : WindowModel {
    std::string_view formName() const override { return "frmPlain"; }
};

TEST(QtDesktopWindows, OneViewPerModelAModalOneReturnsWhenClosed) {
    QtDesktop desktop;
    PlainWindow plain, unknown;
    std::vector<QWidget*> made;
    desktop.addView("frmPlain", [&](WindowModel&, QWidget*) {
        made.push_back(new QWidget);
        return made.back();
    });
    desktop.showWindow(plain, WindowMode::Modeless);
    desktop.showWindow(plain, WindowMode::Modeless);
    // The second showWindow must reuse the first widget, so the factory has run once.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->isVisible());
    desktop.closeWindow(plain);
    EXPECT_FALSE(made[0]->isVisible());
    desktop.closeWindow(unknown); // never shown: nothing happens

    // A modal showWindow blocks until the window is closed, so the close has to be queued first;
    // it then runs inside the modal loop.
    QTimer::singleShot(0, made[0], [&] { made[0]->close(); });
    desktop.showWindow(plain, WindowMode::Modal);
    EXPECT_FALSE(made[0]->isVisible());
    EXPECT_EQ(made[0]->windowModality(), Qt::ApplicationModal);
    // The factory ignores the owner it is offered, so the widget has no parent to delete it and
    // the test does so itself.
    delete made[0];
}

// The window of the modern choices is modal: what the user does in it runs inside its own loop.
TEST_F(SecondaryWindowsView, ModernChoicesOpenFromOptionsModalAndOkStoresThem) {
    // Written after the fixture has loaded the model, so the tick found below must come from a
    // later read of the settings.
    platform::writeSetting("Modern", "Fit", "on");
    QWidget* options = openOptions();
    bool sawWindow = false;
    // Queued before the click on btnModern, which returns after the modal window has closed. The
    // flag set inside proves that these checks really ran.
    QTimer::singleShot(0, [&] {
        QWidget* modern = window("frmModern");
        ASSERT_TRUE(modern && modern->isVisible());
        sawWindow = true;
        EXPECT_EQ(modern->windowTitle(), "Modern Choices");
        EXPECT_TRUE(modern->isModal());
        expectNamed(modern);
        EXPECT_TRUE(find<QCheckBox>(modern, "chkFit")->isChecked());
        QTest::mouseClick(find<QCheckBox>(modern, "chkLazy"), Qt::LeftButton);
        QTest::mouseClick(find<QCheckBox>(modern, "chkFit"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(modern, "btnOkay"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>(options, "btnModern"), Qt::LeftButton);
    EXPECT_TRUE(sawWindow);
    EXPECT_FALSE(window("frmModern")->isVisible());
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(model.modernChoices, ModernChoices{.lazy = true});
    EXPECT_EQ(platform::readSetting("Modern", "Lazy"), "on");
    // Fit was on and has been unticked, so OK writes an explicit "off" instead of leaving the old
    // value.
    EXPECT_EQ(platform::readSetting("Modern", "Fit"), "off");
}

TEST_F(SecondaryWindowsView, ModernChoicesEscapeStoresNothing) {
    QWidget* options = openOptions();
    QTimer::singleShot(0, [&] {
        QWidget* modern = window("frmModern");
        ASSERT_TRUE(modern);
        QTest::mouseClick(find<QCheckBox>(modern, "chkGuard"), Qt::LeftButton);
        QTest::keyClick(modern, Qt::Key_Escape);
    });
    QTest::mouseClick(find<QPushButton>(options, "btnModern"), Qt::LeftButton);
    EXPECT_FALSE(window("frmModern")->isVisible());
    EXPECT_FALSE(model.modern.isOpen());
    // Escape leaves the entry empty, neither "on" nor "off", so the ticked box was dropped
    // together with the window.
    EXPECT_EQ(platform::readSetting("Modern", "Guard"), "");
    EXPECT_EQ(model.modernChoices, ModernChoices{});
}

// Restore Originals is modal too, and waits for an open site.
TEST_F(SecondaryWindowsView, RestoreOpensFromTheToolbarAndPutsTheTickedCopiesBack) {
    // The index page has two copies, and its present text equals the newer one, index.bak.1. The
    // other page equals none of its copies, which is why its row is marked as changed.
    dir.write("site/index.htm", "<A HREF=\"pages/p.htm\">slimmed</A>");
    dir.write("site/index.bak", "<A HREF=\"pages/p.htm\">original</A>");
    dir.write("site/index.bak.1", "<A HREF=\"pages/p.htm\">slimmed</A>");
    dir.write("site/pages/p.htm", "changed by hand");
    dir.write("site/pages/p.bak", "original");
    auto* button = find<QToolButton>(&view, "Toolbar1_5");
    EXPECT_EQ(button->text(), "Restore");
    EXPECT_EQ(button->toolTip(), "Restore Originals...");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), "Restore Originals...");
    EXPECT_FALSE(button->isEnabled());
    model.openPathClick(dir.hostPath("site/index.htm"));
    view.refresh();
    ASSERT_TRUE(button->isEnabled());
    // Drops whatever opening the site may have reported, so that the first message checked at the
    // end comes from the restore.
    desktop.messages.clear();

    bool sawWindow = false;
    QTimer::singleShot(0, [&] {
        QWidget* restore = window("frmRestore");
        ASSERT_TRUE(restore && restore->isVisible());
        sawWindow = true;
        EXPECT_EQ(restore->windowTitle(), "Restore Originals");
        EXPECT_TRUE(restore->isModal());
        expectNamed(restore);
        auto* pages = find<QListWidget>(restore, "lstPages");
        ASSERT_EQ(pages->count(), 2);
        EXPECT_EQ(pages->item(0)->text(), "index.htm: index.bak (oldest)");
        EXPECT_EQ(pages->item(1)->text(), "pages/p.htm: p.bak (oldest), changed after the last run");
        EXPECT_EQ(find<QComboBox>(restore, "cmbCopy")->count(), 2);
        // The copy list follows the current row: two copies for index.htm, one for p.htm.
        pages->setCurrentRow(1);
        EXPECT_EQ(find<QComboBox>(restore, "cmbCopy")->count(), 1);
        // The tick, not the current row, decides what is restored: row 1 stays current here but is
        // left out.
        pages->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(model.restore.lstPages.selected, (std::vector<bool>{true, false}));
        QTest::mouseClick(find<QPushButton>(restore, "btnRestore"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(sawWindow);
    EXPECT_FALSE(window("frmRestore")->isVisible());
    EXPECT_TRUE(desktop.questions.empty());
    // The ticked page gets its oldest copy back, "original", although a newer one exists; the
    // unticked page keeps the change made by hand.
    EXPECT_EQ(dir.read("site/index.htm"), "<A HREF=\"pages/p.htm\">original</A>");
    EXPECT_EQ(dir.read("site/pages/p.htm"), "changed by hand");
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages[0].first, "Kestrim Restore Originals");
}

} // namespace
} // namespace kestrim::gui
