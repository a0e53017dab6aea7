/*
 * Drives the main window with simulated clicks, keys and drops, and checks that the widgets and
 * the model agree afterwards. The fixture joins a real view and model to a scripted desktop, which
 * answers the file dialog from a queue, and to files in a temporary folder. Most tests open a
 * site, act on widgets found by object name, then compare both sides. Later tests use QtDesktop
 * itself for message boxes, the open dialog, progress and help. main() creates the QApplication
 * that the widgets need before the tests run.
 */
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/DiskFiles.h"
#include "ui/qt/main/MainWindowView.h"
#include "ui/qt/common/QtDesktop.h"

#include "tests/support/GermanNumbers.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace kestrim::gui {
namespace {

int rowCount(const QTreeView* list) { return list->model()->rowCount(); }

std::string rowText(const QTreeView* list, int row, int column = 0) {
    return list->model()->index(row, column).data().toString().toStdString();
}

// The row is the one on screen, so after a sort it may stand for another line of the model.
void clickRow(QTreeView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

class MainWindowViewTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the settings path holds from load()
    // on. The window must be active before a test begins, because many tests depend on keyboard
    // focus moving between boxes.
    MainWindowViewTest() {
        platform::appPaths().settingsPath = dir.path("Kestrim.ini");
        model.load();
        view.refresh();
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // The paths are global to the process; without the reset the next test would start with a path
    // into a deleted folder.
    ~MainWindowViewTest() override { platform::appPaths() = platform::AppPaths{}; }

    template <typename W>
    W* find(const char* name) {
        // The type has to match as well as the name, so asking for the wrong W also gives null.
        W* widget = view.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A site of two images over the mark size, both named `name`.
    std::string writeSite(const std::string& site, const std::string& name) {
        // The sizes are 39 and 49 Kb against a mark of 30, so both images are selected on opening,
        // 90000 bytes together.
        dir.write(site + "/index.htm", "<IMG SRC=" + name + "1.gif><IMG SRC=" + name + "2.gif>");
        dir.write(site + "/" + name + "1.gif", std::string(40000, 'a'));
        dir.write(site + "/" + name + "2.gif", std::string(50000, 'b'));
        return dir.hostPath(site + "/index.htm");
    }
    void openSite(const std::string& index) {
        // The answer is queued first because the click asks the desktop for a file before it
        // returns.
        desktop.openFileAnswers.push_back(index);
        QTest::mouseClick(find<QToolButton>("Toolbar1_1"), Qt::LeftButton);
    }
    // Opens a site whose index shows a picture of each size, img0.gif, img1.gif, ... in order.
    template <std::size_t N> void openSiteOfSizes(const std::size_t (&sizes)[N]) {
        // Taking the array by reference lets N be deduced from it, so a test lists only its sizes.
        std::string page;
        for (std::size_t i = 0; i < N; ++i) {
            const std::string name = "img" + std::to_string(i) + ".gif";
            page += "<IMG SRC=" + name + ">";
            dir.write("site/" + name, std::string(sizes[i], 'a'));
        }
        dir.write("site/index.htm", page);
        openSite(dir.hostPath("site/index.htm"));
    }
    void showTab(int n) { find<QTabWidget>("SSTab1")->setCurrentIndex(n); }
    // Types into a box as a user does: a click into it, then the keys.
    void typeInto(QLineEdit* box, const QString& keys) {
        QTest::mouseClick(box, Qt::LeftButton);
        // Selecting all first makes the keys replace the old text instead of adding to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, keys);
    }

    // Each of the last two members is built from ones above it, so the order of declaration
    // matters. Destruction runs in reverse: the view goes before the model, and the model before
    // the desktop and the files.
    test::TempDir dir;
    test::ScriptedDesktop desktop;
    platform::DiskFiles files;
    MainWindowModel model{desktop, files};
    MainWindowView view{model};
};

TEST_F(MainWindowViewTest, ShowsTheModelAtLoad) {
    auto* tabs = find<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_EQ(tabs->tabText(1), "Advanced Processing");
    // With no site open there is nothing to process; OpeningASiteFillsTheList checks that the
    // button comes on.
    EXPECT_FALSE(find<QPushButton>("btnKestrim")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>("chklowsrc")->isChecked());
    EXPECT_EQ(view.size(), QSize(481, 433));
    EXPECT_EQ(find<QToolButton>("Toolbar1_1")->toolTip(), "Open a HTML to Bust");
}

TEST_F(MainWindowViewTest, ClicksReachTheModelAndItsAnswerIsShown) {
    find<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QTest::mouseClick(find<QCheckBox>("chkremoveimages"), Qt::LeftButton);
    EXPECT_TRUE(model.advanced.chkremoveimages.checked);
    // This box is checked at load, as ShowsTheModelAtLoad shows, so finding it clear proves that
    // the click changed it through the model.
    EXPECT_FALSE(find<QCheckBox>("chklowsrc")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkreplaceimage")->isChecked());
    EXPECT_EQ(model.processing.replaceOption, ReplaceOption::Remove);
}

TEST_F(MainWindowViewTest, OpeningASiteFillsTheList) {
    dir.write("site/index.htm", "<IMG SRC=a.gif><IMG SRC=b.gif>");
    dir.write("site/a.gif", std::string(40000, 'a'));
    dir.write("site/b.gif", std::string(100, 'b'));
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    QTest::mouseClick(find<QToolButton>("Toolbar1_1"), Qt::LeftButton);
    auto* list = find<QTreeView>("lstImages");
    ASSERT_EQ(rowCount(list), 2);
    EXPECT_EQ(rowText(list, 0), dir.hostPath("site/a.gif"));
    // 40000 / 1024 is 39.06, shown as 39 Kb and over the mark of 30, so the row is selected. The
    // 100 byte image is shown in bytes and stays unselected.
    EXPECT_EQ(rowText(list, 0, 1), "39 Kb");
    EXPECT_EQ(rowText(list, 1, 1), "100 bytes");
    EXPECT_TRUE(list->selectionModel()->isRowSelected(0, {}));
    EXPECT_FALSE(list->selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(find<QPushButton>("btnKestrim")->isEnabled());
}

// Stands outside the fixture because the fixture's constructor already shows its window, and the
// moment of showing is what is tested here.
TEST(MainWindowViewOpenWhenShown, OpensThePageOnceTheWindowIsUp) {
    test::TempDir dir;
    platform::appPaths().settingsPath = dir.path("Kestrim.ini");
    dir.write("site/index.htm", "<IMG SRC=a.gif>");
    dir.write("site/a.gif", std::string(40000, 'a'));
    test::ScriptedDesktop desktop;
    platform::DiskFiles files;
    MainWindowModel model{desktop, files};
    MainWindowView view{model};
    model.load();
    view.refresh();
    view.openWhenShown(dir.hostPath("site/index.htm"));
    // Gives an opening that was queued too early the chance to run, so that the empty list below
    // means something.
    QApplication::processEvents();
    EXPECT_EQ(rowCount(view.findChild<QTreeView*>("lstImages")), 0); // not before the window shows
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(rowCount(view.findChild<QTreeView*>("lstImages")), 1);
    EXPECT_TRUE(desktop.openFileRequests.empty());
    view.hide();
    view.show();
    QApplication::processEvents();
    // The list would look the same after a second opening, so the hourglass count is what tells
    // one opening from two.
    EXPECT_EQ(desktop.hourglassCount, 1); // opened once
    platform::appPaths() = platform::AppPaths{};
}

TEST_F(MainWindowViewTest, ASecondSiteOfTheSameLengthReplacesTheList) {
    openSite(writeSite("first", "one"));
    openSite(writeSite("second", "two"));
    auto* list = find<QTreeView>("lstImages");
    ASSERT_EQ(rowCount(list), 2);
    // Both sites give two rows, so a refresh that compared only the number of lines would leave
    // the first site's names standing.
    EXPECT_EQ(rowText(list, 0), dir.hostPath("second/two1.gif"));
    EXPECT_EQ(rowText(list, 1), dir.hostPath("second/two2.gif"));
}

// The list and the model's selection follow each other both ways: clicks reach the model, and the
// model's own changes (a new mark size) reach the list, while a refresh that changes nothing leaves
// the user's clicks alone.
TEST_F(MainWindowViewTest, TheListAndTheModelShareOneSelection) {
    const std::size_t sizes[] = {40000, 100, 50000, 80000, 70000}; // 39, 0, 49, 78 and 68 Kb
    openSiteOfSizes(sizes);
    auto* list = find<QTreeView>("lstImages");
    ASSERT_EQ(rowCount(list), 5);
    const auto shown = [&] {
        std::vector<bool> selected;
        for (int i = 0; i < rowCount(list); ++i)
            selected.push_back(list->selectionModel()->isRowSelected(i, {}));
        return selected;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, true, true}));

    const auto click = [&](int row) { clickRow(list, row); };
    // A click toggles its row alone: row 1 comes on and row 2 goes off, while the other three stay
    // selected.
    click(1);
    click(2);
    EXPECT_EQ(model.standard.lstImages.selected, (std::vector<bool>{true, true, false, true, true}));
    // The rows that processing reads follow the user's clicks.
    const auto rowMarks = [&] {
        std::vector<bool> marks;
        // itemData gives the slot in the site's resource table for each line of the list, and the
        // mark kept there is the one processing reads.
        for (const std::size_t slot : model.standard.lstImages.itemData)
            marks.push_back(model.site.resourceTable[slot].selected);
        return marks;
    };
    EXPECT_EQ(rowMarks(), (std::vector<bool>{true, true, false, true, true}));
    view.refresh();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true, true}));

    // Leaving the box for the list lists the site again at the new mark: only 78 Kb is over 70.
    typeInto(find<QLineEdit>("txtmarksize"), "70");
    // The click does two things in order. Leaving the box lists the site again at 70, which marks
    // row 3 alone; then the click toggles row 1 on. In the other order the new listing would wipe
    // out the click.
    click(1);
    EXPECT_EQ(model.standard.lstImages.selected, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(shown(), model.standard.lstImages.selected);
    EXPECT_EQ(rowMarks(), model.standard.lstImages.selected);

    // Clear empties the list; opening the same site again shows its lines and marks once more.
    QTest::mouseClick(find<QPushButton>("btnClear"), Qt::LeftButton);
    EXPECT_EQ(rowCount(list), 0);
    openSite(dir.hostPath("site/index.htm"));
    ASSERT_EQ(rowCount(list), 5);
    // The mark of 70 outlives Clear, so row 3 is selected again, while the earlier click on row 1
    // is forgotten with the old listing.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, false}));
}

// The rows sort by a header's click, up and down and back to the listing's order; the selection
// and every click stay with the model's own lines, whichever row shows them.
TEST_F(MainWindowViewTest, TheSizeColumnSortsTheRowsAndTheSelectionStaysWithItsLines) {
    const std::size_t sizes[] = {40000, 100, 80000, 50000}; // 39, 0, 78 and 49 Kb
    openSiteOfSizes(sizes);
    auto* list = find<QTreeView>("lstImages");
    QHeaderView* header = list->header();
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Each entry is the file name as shown, with a star when its row is selected, so one
    // comparison checks both the order and the selection.
    const auto rows = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < rowCount(list); ++row)
            names.push_back(rowText(list, row).substr(rowText(list, row).rfind('/') + 1) +
                            (list->selectionModel()->isRowSelected(row, {}) ? "*" : ""));
        return names;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"img0.gif*", "img1.gif", "img2.gif*", "img3.gif*"}));
    clickHeader(1); // the largest first
    EXPECT_EQ(rows(), (std::vector<std::string>{"img2.gif*", "img3.gif*", "img0.gif*", "img1.gif"}));
    clickRow(list, 1);
    clickRow(list, 3);
    EXPECT_EQ(model.standard.lstImages.selected, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(model.site.resourceTable[model.standard.lstImages.itemData[1]].selected);
    EXPECT_FALSE(model.site.resourceTable[model.standard.lstImages.itemData[3]].selected);
    // The second click turns the order round to smallest first, and the stars must move with their
    // files.
    clickHeader(1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"img1.gif*", "img0.gif*", "img3.gif", "img2.gif*"}));
    // A new mark lists again: the model's marks show on the rows of the order chosen.
    typeInto(find<QLineEdit>("txtmarksize"), "45");
    // Return applies the mark while the cursor stays in the box. At 45 the images of 49 and 78 Kb
    // are marked, and the one of 39 Kb no longer is.
    QTest::keyClick(find<QLineEdit>("txtmarksize"), Qt::Key_Return);
    EXPECT_EQ(rows(), (std::vector<std::string>{"img1.gif", "img0.gif", "img3.gif*", "img2.gif*"}));
    clickHeader(1); // back to the listing's order
    EXPECT_EQ(rows(), (std::vector<std::string>{"img0.gif", "img1.gif", "img2.gif*", "img3.gif*"}));
    // The names sort from img0 up, unlike the sizes, which begin with the largest; here that
    // equals the listing's order, so img3 stays last.
    clickHeader(0);
    EXPECT_EQ(rowText(list, 3), dir.hostPath("site/img3.gif"));
    EXPECT_EQ(model.standard.lstImages.selected, (std::vector<bool>{false, false, true, true}));
}

TEST_F(MainWindowViewTest, GrowingTheWindowGivesTheRoomToTheList) {
    auto* list = find<QTreeView>("lstImages");
    const QSize before = list->size();
    // The window grows by 319 in width and 267 in height from its 481 by 433; the list has to take
    // more than 250 and 200 of that.
    view.resize(800, 700);
    QApplication::processEvents();
    EXPECT_GT(list->width(), before.width() + 250);
    EXPECT_GT(list->height(), before.height() + 200);
    view.showMaximized();
    QApplication::processEvents();
    // The size of the screen differs between systems, so the maximised list is only required to be
    // no lower than at the start.
    EXPECT_GE(list->height(), before.height());
}

// The arrow beside Open lists the sites opened last; choosing one opens it as Open would.
TEST_F(MainWindowViewTest, TheOpenButtonOffersTheRecentSites) {
    const std::string first = writeSite("first", "one");
    const std::string second = writeSite("second", "two");
    openSite(first);
    openSite(second);
    auto* menu = find<QToolButton>("Toolbar1_1")->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->accessibleName(), "Recent Sites");
    // Sending the signal by hand fills the menu without putting a popup on the screen.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "&1  " + QString::fromStdString(second));
    // The newest site comes first, so the second entry is the site opened first.
    menu->actions()[1]->trigger();
    EXPECT_EQ(rowText(find<QTreeView>("lstImages"), 0), dir.hostPath("first/one1.gif"));
    // The two requests come from the two openSite calls; choosing a recent site must not ask for a
    // file.
    EXPECT_EQ(desktop.openFileRequests.size(), 2u);
}

// Drags as a file manager makes them: the page's URL, with the path as text beside it.
std::unique_ptr<QMimeData> draggedFiles(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    // A text with :// in it is taken as a URL as it stands, and anything else as a local path.
    for (const QString& path : paths)
        urls.append(path.contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    data->setText(paths.join('\n'));
    return data;
}

// An index page dropped on the window, also on a text box of it, opens as Open opens it; other
// drops are refused, so that the pointer shows they would do nothing.
TEST_F(MainWindowViewTest, ADroppedIndexPageOpensAndOtherDropsAreRefused) {
    const QString page = QString::fromStdString(writeSite("site", "img"));
    dir.write("site/notes.txt", "notes");
    // One case for each reason to refuse: a file that is no page, two pages at once, a page that
    // is not local, and a folder.
    const QStringList refused[] = {{QString::fromStdString(dir.hostPath("site/notes.txt"))},
                                   {page, page},
                                   {QStringLiteral("https://example.org/index.htm")},
                                   {QString::fromStdString(dir.hostPath("site"))}};
    auto* box = find<QLineEdit>("txtmarksize");
    for (const QStringList& paths : refused) {
        const auto data = draggedFiles(paths);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&view, &enter);
        EXPECT_FALSE(enter.isAccepted()) << paths.join(' ').toStdString();
    }
    const auto data = draggedFiles({page});
    QDragEnterEvent enter(box->mapTo(&view, QPoint(3, 3)), Qt::CopyAction | Qt::MoveAction, data.get(),
                          Qt::LeftButton, {});
    // The event goes to the text box and not to the window, because the drag also carries text,
    // which a line edit would otherwise take as its own.
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction); // never a move: the page stays where it is
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Lets an opening that was put off until after the drop event run before the list is read.
    QApplication::processEvents();
    ASSERT_EQ(rowCount(find<QTreeView>("lstImages")), 2);
    // The mark is unchanged, so the dragged path was not typed into the box.
    EXPECT_EQ(box->text(), "30");
    EXPECT_TRUE(desktop.openFileRequests.empty());
    EXPECT_EQ(model.recentSites, std::vector<std::string>{page.toStdString()});
}

// A click on a tab's header while the cursor is in a box of the page: the header, the page and
// the model's tab stay together, and every header keeps answering.
TEST_F(MainWindowViewTest, ATabHeaderClickedFromATextBoxShowsItsOwnPage) {
    openSite(writeSite("site", "img"));
    auto* tabs = find<QTabWidget>("SSTab1");
    QTabBar* bar = tabs->tabBar();
    const auto clickHeader = [&](int tab) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    };
    // Compares the header, the page widget and the model separately, since a change of tab made
    // while another is under way could leave them apart.
    const auto expectTab = [&](int tab) {
        EXPECT_EQ(bar->currentIndex(), tab);
        EXPECT_EQ(tabs->currentWidget(), tabs->widget(tab));
        EXPECT_TRUE(tabs->widget(tab)->isVisible());
        EXPECT_EQ(model.SSTab1.selected(), tab);
        EXPECT_EQ(find<QTreeView>("lstImages")->isVisible(), tab == 0);
    };
    struct Case {
        const char* box;
        int page;
        const char* typed;
        int clicked;
        int ends; // leaving the save directory box always ends on tab 1
    } const cases[] = {
        {"txtmarksize", 0, "20", 1, 1},
        {"cmbSpeed", 0, "128", 1, 1},
        {"txtOther", 1, "65", 0, 0},
        {"txtsavedir", 1, "out", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        showTab(c.page);
        // The box for another quality is shown by its radio button, so that has to be chosen
        // before the box can be typed into.
        if (std::string(c.box) == "txtOther")
            QTest::mouseClick(find<QRadioButton>("rbJpeg4"), Qt::LeftButton);
        // Looks the widget up directly instead of with find(), because null is the normal answer
        // here for the plain line edits, and find() would report it as a failure.
        auto* combo = view.findChild<QComboBox*>(QString::fromLatin1(c.box));
        typeInto(combo ? combo->lineEdit() : find<QLineEdit>(c.box), QString::fromLatin1(c.typed));
        // The cursor is still in the box, so this one click both leaves the box, with whatever
        // check that brings, and asks for the tab.
        clickHeader(c.clicked);
        expectTab(c.ends);
        // Going to the other tab and back shows that both headers still answer after the awkward
        // click.
        const int other = c.ends == 0 ? 1 : 0;
        clickHeader(other);
        expectTab(other);
        clickHeader(c.ends);
        expectTab(c.ends);
    }
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(MainWindowViewTest, TypingAfterOverwriteWasToggledKeepsEveryKey) {
    // Written after load(), so the box can show old only if the setting is read again later.
    platform::writeSetting("General", "SaveDir", "old");
    showTab(1);
    auto* overwrite = find<QCheckBox>("chkoverwritehtml");
    QTest::mouseClick(overwrite, Qt::LeftButton);
    QTest::mouseClick(overwrite, Qt::LeftButton);
    auto* box = find<QLineEdit>("txtsavedir");
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "old");
    // The first key replaces the selected text and the others follow it. If the text were selected
    // again after each key, only the last letter would remain.
    QTest::keyClicks(box, "out");
    EXPECT_EQ(box->text(), "out");
    // Clicking any other control takes the focus from the box, and that is when the typed
    // directory is stored.
    QTest::mouseClick(find<QCheckBox>("chklowsrc"), Qt::LeftButton);
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), "out");
}

TEST_F(MainWindowViewTest, TheMarkSizeBoxIsSelectedAtLoadAndByClear) {
    auto* mark = find<QLineEdit>("txtmarksize");
    EXPECT_EQ(mark->selectedText(), "30");
    // Without this the second check would pass on the selection left from loading.
    mark->deselect();
    QTest::mouseClick(find<QPushButton>("btnClear"), Qt::LeftButton);
    EXPECT_EQ(mark->selectedText(), "30");
}

TEST_F(MainWindowViewTest, ATypedSpeedIsKeptAndTheEstimateFollowsIt) {
    openSite(writeSite("site", "img"));
    auto* speed = find<QComboBox>("cmbSpeed");
    typeInto(speed->lineEdit(), "128");
    // The click in the list takes the focus out of the speed box, so the text is checked after the
    // box was left.
    QTest::mouseClick(find<QTreeView>("lstImages")->viewport(), Qt::LeftButton);
    EXPECT_EQ(speed->currentText(), "128");
    EXPECT_EQ(model.standard.cmbSpeed.text, "128");
    // 90000 / 1024 is 87.9 Kb, and 87.9 / 12.8 is 6.87, shown as 6.9.
    EXPECT_EQ(find<QLabel>("lbldowntime")->text(), "6.9 sec."); // 90000 bytes at 12.8 Kb a second
}

TEST_F(MainWindowViewTest, TheEstimateReadsAndWritesADotUnderAGermanLocale) {
    const test::GermanNumbers german;
    if (!german.available())
        GTEST_SKIP() << "no German locale on this system";
    openSite(writeSite("site", "img"));
    // 87.9 / 2.88 gives 30.5. Conversions that follow the locale would write 30,5 and stop reading
    // a number at its dot.
    EXPECT_EQ(find<QLabel>("lbldowntime")->text(), "30.5 sec."); // 90000 bytes at 2.88 Kb a second
}

TEST_F(MainWindowViewTest, LeavingTheSaveDirectoryBoxIsCheckedBeforeTheClickThatLeftIt) {
    platform::writeSetting("General", "SaveDir", "old");
    showTab(1);
    auto* box = find<QLineEdit>("txtsavedir");
    typeInto(box, "typed");
    // The box must be handled before the check box: the typed name is stored first, and only then
    // does overwriting empty the box. The other way round, typed would be lost.
    QTest::mouseClick(find<QCheckBox>("chkoverwritehtml"), Qt::LeftButton);
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), "typed");
    EXPECT_TRUE(model.advanced.chkoverwritehtml.checked);
    EXPECT_EQ(box->text(), "");
}

TEST_F(MainWindowViewTest, ChoosingOtherPutsTheFocusInItsBox) {
    showTab(1);
    QTest::mouseClick(find<QRadioButton>("rbJpeg4"), Qt::LeftButton);
    EXPECT_TRUE(find<QLineEdit>("txtOther")->hasFocus());

    QTest::mouseClick(find<QRadioButton>("rbJpeg2"), Qt::LeftButton);
    // The arrow keys choose the next button as well as moving to it, so two steps from rbJpeg2
    // reach the last choice, which must move the focus just as the mouse click did.
    QTest::keyClick(find<QRadioButton>("rbJpeg2"), Qt::Key_Down); // 50%
    QTest::keyClick(find<QRadioButton>("rbJpeg3"), Qt::Key_Down); // Other
    EXPECT_EQ(model.advanced.rbJpeg.selected, otherOption);
    EXPECT_TRUE(find<QLineEdit>("txtOther")->hasFocus());
}

TEST_F(MainWindowViewTest, ShowingTheOtherBoxLeavesTheFramesInPlace) {
    showTab(1);
    std::vector<QRect> before;
    // Both lists come from the same search over the same children, so equal positions in them are
    // the same frame.
    for (auto* frame : find<QTabWidget>("SSTab1")->widget(1)->findChildren<QGroupBox*>())
        before.push_back(frame->geometry());
    QTest::mouseClick(find<QRadioButton>("rbJpeg4"), Qt::LeftButton);
    std::vector<QRect> after;
    for (auto* frame : find<QTabWidget>("SSTab1")->widget(1)->findChildren<QGroupBox*>())
        after.push_back(frame->geometry());
    EXPECT_EQ(before, after);
}

TEST_F(MainWindowViewTest, EnterOnAFocusedButtonPressesIt) {
    auto* clear = find<QPushButton>("btnClear");
    // A caption is put in first, so that finding it empty proves Clear ran.
    model.standard.lblSize.caption = "1,234";
    view.refresh();
    clear->setFocus();
    // Outside a dialog, a QPushButton answers Space but not Enter unless it is set up to, so this
    // behaviour can be lost without notice.
    QTest::keyClick(clear, Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("lblSize")->text(), "");
}

TEST_F(MainWindowViewTest, TheWindowOffersMaximiseAndItsTabPagesAreGrey) {
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(view.minimumSize(), QSize(481, 433));
    auto* tabs = find<QTabWidget>("SSTab1");
    for (int i = 0; i < 2; ++i) {
        tabs->setCurrentIndex(i);
        // The page is drawn into an image and a pixel near its corner is read, so the colour
        // tested is the one painted, whatever the palette says.
        const QImage page = tabs->widget(i)->grab().toImage();
        EXPECT_EQ(page.pixelColor(1, 1), QColor(192, 192, 192)) << i;
    }
}

TEST_F(MainWindowViewTest, EveryControlHasAnAccessibleName) {
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        // QAbstractButton covers push, tool, radio and check buttons. The search goes through all
        // levels, so the line edit inside a combo box needs a name too.
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLineEdit*>(widget) &&
            !qobject_cast<QComboBox*>(widget) && !qobject_cast<QTreeView*>(widget))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
    }
}

// Records the window's title whenever a message box would show.
class TitleAtEachBox : public QtDesktop {
public:
    TitleAtEachBox(QWidget* window, std::string index) : QtDesktop(window), window_(window), index_(std::move(index)) {}
    // Nothing is shown, so the run goes on without waiting for a user; the pair keeps the box's
    // caption beside the window's title at that moment.
    void messageBox(std::string_view, std::string_view caption, MessageIcon) override {
        titles.emplace_back(std::string(caption), window_->windowTitle().toStdString());
    }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return index_; }
    std::vector<std::pair<std::string, std::string>> titles;

private:
    QWidget* window_;
    std::string index_;
};

TEST(QtDesktopProgress, TheReportShowsUnderTheWindowsOwnTitle) {
    test::TempDir dir;
    platform::appPaths().settingsPath = dir.path("Kestrim.ini");
    dir.write("site/index.htm", "<IMG SRC=a.jpg>");
    // The first bytes mark the file as a JPEG and the rest is filler, enough to put it over the
    // mark so that it is processed.
    dir.write("site/a.jpg", "\xff\xd8\xff\xe0" + std::string(40000, 'a'));
    QWidget window;
    TitleAtEachBox desktop(&window, dir.hostPath("site/index.htm"));
    platform::DiskFiles files;
    MainWindowModel model(desktop, files);
    model.load();
    model.toolbarClick(1);
    model.btnKestrimClick();
    // Reset before the assertions, because a failing ASSERT leaves the test at once and the path
    // would stay set for the tests after it.
    platform::appPaths() = platform::AppPaths{};
    // a.jpg is a JPEG by its header that cannot be decoded: the list of what failed follows the
    // report, under the same title
    ASSERT_GE(desktop.titles.size(), 2u);
    EXPECT_EQ(desktop.titles[desktop.titles.size() - 2],
              (std::pair<std::string, std::string>("Kestrim Site Busted!", "Kestrim")));
    EXPECT_EQ(desktop.titles.back(), (std::pair<std::string, std::string>("Kestrim Errors", "Kestrim")));
}

TEST(QtDesktopBoxes, ATextTallerThanTheScreenScrollsAndKeepsEveryLine) {
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("file:///C:/web/page%1.htm\n").arg(i);
    const auto box = makeMessageBox(nullptr, text, "Kestrim", MessageIcon::None);
    // The kind of box tells which way was taken: 400 lines get a window with a scroll area, while
    // the short text below gets an ordinary QMessageBox.
    EXPECT_EQ(qobject_cast<QMessageBox*>(box.get()), nullptr);
    auto* area = box->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    auto* label = qobject_cast<QLabel*>(area->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(box->windowTitle(), "Kestrim");
    // Without a limit, 400 lines would push the bottom of the box off the screen.
    EXPECT_LE(box->height(), QGuiApplication::primaryScreen()->availableGeometry().height());

    const auto shortBox = makeMessageBox(nullptr, "Please choose a level of compression", "", MessageIcon::None);
    auto* plain = qobject_cast<QMessageBox*>(shortBox.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text(), "Please choose a level of compression");
    // An empty caption does not give an empty title; this name stands in for it.
    EXPECT_EQ(plain->windowTitle(), "kestrim");
}

TEST(QtDesktopOpenDialog, ShowsTheFilterNameAndMatchesBothPatterns) {
    QFileDialog dialog;
    // The combo box looked up below belongs to Qt's own dialog, and a native one would have no
    // such child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    prepareOpenDialog(dialog, {"Open Index HTML File", "HTML Files (*.htm)", "*.htm; *.html", ""});
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), "HTML Files (*.htm)");
    // Qt takes the patterns from the last brackets of a filter, so both are added after the name,
    // parted by a space instead of a semicolon. The user sees the name without them.
    EXPECT_EQ(dialog.nameFilters(), QStringList{"HTML Files (*.htm) (*.htm *.html)"});
    EXPECT_EQ(dialog.windowTitle(), "Open Index HTML File");
}

TEST(QtDesktopProgress, ShowsThePassInTheTitleUntilTheRunEnds) {
    QWidget window;
    QtDesktop desktop(&window);
    desktop.showProgress({"Replacement pass", 3, 10});
    EXPECT_EQ(window.windowTitle().toStdString(), "Kestrim - Replacement pass: image 3 of 10");
    // An empty progress value marks the end of the run and brings the plain title back.
    desktop.showProgress({});
    EXPECT_EQ(window.windowTitle().toStdString(), "Kestrim");
}

TEST(QtDesktopHelp, ShowsTheHelpFileAtItsTopicInOneWindow) {
    test::TempDir dir;
    std::string page = "<html><body><h1>Top</h1>";
    // The lines above the heading push it below the first screen, so reaching it needs a scroll.
    // Those after it leave room to scroll on to the end, so the two positions differ.
    for (int i = 0; i < 200; ++i)
        page += "<p>line " + std::to_string(i) + "</p>";
    page += "<h2><a name=\"contents\"></a>Contents</h2><p><a href=\"#end\">to the end</a></p>";
    for (int i = 0; i < 200; ++i)
        page += "<p>more " + std::to_string(i) + "</p>";
    page += "<h2><a name=\"end\"></a>End</h2></body></html>";
    dir.write("Kestrim.hlp", page);
    QWidget owner;
    QtDesktop desktop(&owner);
    desktop.showHelp(dir.hostPath("Kestrim.hlp"), "contents");
    // The second call must reuse the window that is already open, as the count of one below
    // checks.
    desktop.showHelp(dir.hostPath("Kestrim.hlp"), "contents");
    const QList<QWidget*> windows = owner.findChildren<QWidget*>("frmHelp");
    ASSERT_EQ(windows.size(), 1);
    QWidget* help = windows[0];
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle().toStdString(), "Kestrim Help");
    auto* text = help->findChild<QTextBrowser*>("helpText");
    ASSERT_NE(text, nullptr);
    // The fragment shows the topic was asked for; the scroll position below shows the text really
    // moved there.
    EXPECT_EQ(text->source().fragment().toStdString(), "contents");
    EXPECT_NE(text->toPlainText().indexOf("line 199"), -1); // read as HTML, though named .hlp
    const int atContents = text->verticalScrollBar()->value();
    EXPECT_GT(atContents, 0);
    // Moves away as a click on the link in the page would, so that the Contents button has
    // something to undo.
    text->setSource(QUrl("#end"));
    EXPECT_GT(text->verticalScrollBar()->value(), atContents);
    QTest::mouseClick(help->findChild<QPushButton*>("btnContents"), Qt::LeftButton);
    EXPECT_EQ(text->verticalScrollBar()->value(), atContents);
    QTest::mouseClick(help->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QApplication::processEvents();
    // processEvents does not carry out deletions put off with deleteLater, so they are sent here;
    // otherwise the closed window would still be found among the owner's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.findChildren<QWidget*>("frmHelp").isEmpty());
}

} // namespace
} // namespace kestrim::gui

int main(int argc, char** argv) {
    // Widget tests need no display; test discovery at build time runs this binary too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is read when the application object is built, so the variable has to be set
    // above this line; a value set by the user is kept. The object must also exist before any
    // widget and outlive the tests.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
