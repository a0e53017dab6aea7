#pragma once
#include "ui/main/MainWindowModel.h"
#include "ui/qt/common/ListBoxSync.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace kestrim::gui {

class ImageView;
class LogoStrip;
class PipeStrip;

// Shows a MainWindowModel and forwards the user's actions to it. All behaviour lives in the model;
// after every forwarded action the view shows the model's state again.
class MainWindowView : public QWidget {
    Q_OBJECT
public:
    explicit MainWindowView(MainWindowModel& model, QWidget* parent = nullptr);

    // Shows the model's state in the widgets.
    void refresh();
    // Opens the page at `hostPath` as the Open button would, once the window is on the screen.
    void openWhenShown(const std::string& hostPath);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // An index page dropped on the window opens as Open opens it; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildStandardTab();
    QWidget* buildAdvancedTab();
    QWidget* buildManualTab();
    QScrollArea* previewArea(ImageView* view, const QString& name);
    void showPreviews();
    void showWork();
    // The model learns the room the two views have, as the window is laid out.
    void tellPreviewRoom();
    void fillRecentMenu();
    // The page a drag carries, when dropping it now would open it.
    std::optional<std::string> droppablePage(const QMimeData* dragged) const;
    // Text boxes take dragged text as their own; a dragged file is left to the window.
    void leaveFileDragsToTheWindow();
    void connectFocusTracking();
    // Runs a handler of the model, then shows the result; closes the window when the model ended.
    void forward(const std::function<void()>& handler);

    MainWindowModel& model_;
    bool refreshing_ = false;
    int forwarding_ = 0; // handlers of the model under way (one waits for a long work, say)
    bool centred_ = false;
    std::string pathToOpen_;
    // The tab whose page the model knows to be on show; another one is on show while the user's
    // click changes the page, until the change is done.
    int tabShown_ = -1;
    // The control that a change of page gave the focus, until the model hears of the change.
    std::optional<std::string> focusMovedByPageChange_;

    QToolButton* toolbar_[5] = {};
    QTabWidget* tabs_ = nullptr;
    QMenu* recentMenu_ = nullptr; // on the Open button
    QTreeView* lstImages_ = nullptr;
    std::optional<ListBoxSync> lstImagesSync_; // made with lstImages_
    QLineEdit* txtmarksize_ = nullptr;
    QPushButton* btnClear_ = nullptr;
    QPushButton* btnKestrim_ = nullptr;
    QPushButton* btnManual_ = nullptr;
    QPushButton* btnReport_ = nullptr;
    QStackedWidget* startsOrWork_ = nullptr;
    QProgressBar* prgWork_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnViewSite_ = nullptr;
    QComboBox* cmbSpeed_ = nullptr;
    QLabel* lbldowntime_ = nullptr;
    QLabel* lblSize_ = nullptr;

    QCheckBox* chklowsrc_ = nullptr;
    QCheckBox* chkreplaceimage_ = nullptr;
    QCheckBox* chkremoveimages_ = nullptr;
    QCheckBox* chkoverwritehtml_ = nullptr;
    QRadioButton* rbJpeg_[5] = {};
    QLineEdit* txtOther_ = nullptr;
    QLabel* lblsavedir_ = nullptr;
    QLineEdit* txtsavedir_ = nullptr;
    QToolButton* picGetdir_ = nullptr;

    ImageView* lead1_ = nullptr;
    ImageView* lead2_ = nullptr;
    QScrollArea* lead1Area_ = nullptr;
    QScrollArea* lead2Area_ = nullptr;
    QLabel* origLabels_[3] = {};
    QLabel* newLabels_[3] = {};
    QRadioButton* rbcompress_[5] = {};
    QLineEdit* txtother2_ = nullptr;
    QWidget* previewChoice_ = nullptr; // the heading and the options of rbpreview
    QRadioButton* rbpreview_[3] = {};
    QLabel* lblnextgen_ = nullptr;
    QCheckBox* chkactualsize_ = nullptr;
    QLabel* lblzoom_ = nullptr;
    QPushButton* btnnext_ = nullptr;
    QPushButton* btnSaveImage_ = nullptr;
    LogoStrip* piclogo_ = nullptr;
    PipeStrip* pipe_ = nullptr;
};

} // namespace kestrim::gui
