// The widgets of the three tabs; each is named after the model's control it shows.
#include "ui/qt/common/EventHook.h"
#include "ui/qt/common/ImageView.h"
#include "ui/qt/common/QtDesktop.h"
#include "ui/qt/common/QtText.h"
#include "ui/qt/main/MainWindowView.h"

#include <QButtonGroup>
#include <QProgressBar>
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kestrim::gui {
namespace {
// A check box or option button only as wide as its caption: a click beside the caption would
// reach the widget but not press it.
template <typename W>
W* captionWide(W* button) {
    // Maximum makes the size hint the upper limit, so a layout cannot stretch the button beyond
    // its caption. The hint follows the text, so this also holds for captions that refresh sets
    // later.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

// A box shown and hidden by the model keeps its room, so that the frames around it stay put.
void keepPlaceWhenHidden(QWidget* widget) {
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// Builds the widgets and their connections and returns the page without a parent; the tab widget
// takes it over in the constructor. Button captions are read from the model here, while texts,
// enabled states and list lines come with refresh(), which relies on these members being set.
QWidget* MainWindowView::buildStandardTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    lstImages_ = named(new QTreeView, "lstImages");
    const auto& columns = model_.standard.lstImagesColumns;
    // Stands before the header calls below: they address columns 0 and 1, which the header has
    // only once the view has a model with those columns.
    lstImagesSync_.emplace(lstImages_, QStringList{qs(columns[0]), qs(columns[1])}, &StandardTab::sizeText);
    // A plain click switches one row on or off and leaves the other marks as they are, without
    // Ctrl being held.
    lstImages_->setSelectionMode(QAbstractItemView::MultiSelection);
    lstImages_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstImages_->setRootIsDecorated(false);
    lstImages_->setItemsExpandable(false);
    lstImages_->setAllColumnsShowFocus(true);
    // Rows of one height are laid out without measuring each: a large site's list of many thousand
    // lines shows at once.
    lstImages_->setUniformRowHeights(true);
    // A path too long for its column shows its end, the file's name; its tooltip shows it whole.
    lstImages_->setTextElideMode(Qt::ElideLeft);
    QHeaderView* header = lstImages_->header();
    // A tree view's header stretches its last column by default, which would override the fixed
    // width of column 1; column 0 is to take the spare room instead.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    // The width is measured in the header's own font, so it grows with a larger font: room for the
    // sample text and 16 pixels more.
    header->resizeSection(1, header->fontMetrics().horizontalAdvance(QStringLiteral("99,999 bytes")) + 16);
    lstImages_->setAccessibleName(QStringLiteral("Resources"));
    layout->addWidget(lstImages_, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Mark Resources Over")));
    txtmarksize_ = named(new QLineEdit, "txtmarksize");
    txtmarksize_->setFixedWidth(48);
    txtmarksize_->setAccessibleName(QStringLiteral("Mark Resources Over"));
    row->addWidget(txtmarksize_);
    row->addWidget(new QLabel(QStringLiteral("Kb")));
    row->addStretch();
    btnClear_ = named(new QPushButton(qs(model_.standard.btnClear.caption)), "btnClear");
    // This button and btnManual_ are made here but placed further down, on the first page of
    // startsOrWork_.
    btnKestrim_ = named(new QPushButton(qs(model_.standard.btnKestrim.caption)), "btnKestrim");
    btnManual_ = named(new QPushButton(qs(model_.standard.btnManual.caption)), "btnManual");
    // Above "Open Savings Report", the other look at a run's result.
    btnViewSite_ = named(new QPushButton(qs(model_.btnViewSite.caption)), "btnViewSite");
    btnViewSite_->setToolTip(QStringLiteral("Open the slimmed index page in your web browser"));
    row->addWidget(btnViewSite_);
    row->addWidget(btnClear_);
    layout->addLayout(row);
    // The start buttons, and in their place while long work goes on its progress and Cancel.
    startsOrWork_ = new QStackedWidget;
    auto* startsRow = new QWidget;
    auto* starts = new QHBoxLayout(startsRow);
    // Without margins of its own the page lines up with the rows above and below it.
    starts->setContentsMargins(0, 0, 0, 0);
    starts->addWidget(btnKestrim_);
    starts->addWidget(btnManual_);
    btnReport_ = named(new QPushButton(qs(model_.btnReport.caption)), "btnReport");
    starts->addWidget(btnReport_);
    // This becomes page 0 and the work row page 1. showWork() chooses between them by these
    // numbers, so the order of the two addWidget calls matters.
    startsOrWork_->addWidget(startsRow);
    auto* workRow = new QWidget;
    auto* work = new QHBoxLayout(workRow);
    work->setContentsMargins(0, 0, 0, 0);
    // showWork() sets its range, value and text from the model. Qt shows a range of 0 to 0 as a
    // busy bar without a measure.
    prgWork_ = named(new QProgressBar, "prgWork");
    prgWork_->setAccessibleName(QStringLiteral("Progress"));
    prgWork_->setTextVisible(true);
    work->addWidget(prgWork_, 1);
    btnCancel_ = named(new QPushButton(qs(model_.standard.btnCancel.caption)), "btnCancel");
    btnCancel_->setAccessibleName(QStringLiteral("Cancel"));
    btnCancel_->setToolTip(QStringLiteral("Stop after the picture in hand (Escape)"));
    btnCancel_->setProperty(stopsWorkProperty, true);
    work->addWidget(btnCancel_);
    startsOrWork_->addWidget(workRow);
    layout->addWidget(startsOrWork_);

    auto* frame = new QGroupBox(QStringLiteral("Download Time"));
    auto* grid = new QHBoxLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Speed")));
    cmbSpeed_ = named(new QComboBox, "cmbSpeed");
    cmbSpeed_->setEditable(true);
    // Otherwise Enter would add the typed speed to the list. refresh() compares the number of
    // entries with the model's, so with 5 in the model and 6 in the box it would clear the box and
    // fill it again.
    cmbSpeed_->setInsertPolicy(QComboBox::NoInsert);
    cmbSpeed_->setAccessibleName(QStringLiteral("Speed"));
    // The edit field inside the combo box is a widget of its own and takes the focus, so it needs
    // the name too.
    cmbSpeed_->lineEdit()->setAccessibleName(QStringLiteral("Speed"));
    grid->addWidget(cmbSpeed_);
    grid->addWidget(new QLabel(QStringLiteral("Time")));
    lbldowntime_ = named(new QLabel, "lbldowntime");
    // A least width keeps the labels to the right from shifting as short times change.
    lbldowntime_->setMinimumWidth(60);
    grid->addWidget(lbldowntime_);
    grid->addWidget(new QLabel(QStringLiteral("Size of Site")));
    lblSize_ = named(new QLabel, "lblSize");
    lblSize_->setMinimumWidth(70);
    grid->addWidget(lblSize_);
    layout->addWidget(frame);

    // The connections here go through forward(), which counts the handler as underway, then closes
    // the window if the model has closed, or else announces the change so that the views refresh.
    // The inner lambda may capture by reference because forward() runs it before returning.
    connect(btnClear_, &QPushButton::clicked, this, [this] { forward([&] { model_.clearClick(); }); });
    connect(btnKestrim_, &QPushButton::clicked, this, [this] { forward([&] { model_.btnKestrimClick(); }); });
    connect(btnReport_, &QPushButton::clicked, this, [this] { forward([&] { model_.btnReportClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { forward([&] { model_.btnCancelClick(); }); });
    connect(btnViewSite_, &QPushButton::clicked, this, [this] { forward([&] { model_.btnViewSiteClick(); }); });
    connect(btnManual_, &QPushButton::clicked, this, [this] { forward([&] { model_.btnManualClick(); }); });
    // textEdited reports the user's typing but not setText(), so the text that refresh() puts in
    // the box does not come back to the model as an edit.
    connect(txtmarksize_, &QLineEdit::textEdited, this,
            [this](const QString& t) { forward([&] { model_.standard.markSizeChange(local(t)); }); });
    connect(txtmarksize_, &QLineEdit::returnPressed, this,
            [this] { forward([&] { model_.standard.markSizeKeyPress(StandardTab::enterKey); }); });
    // activated comes from a choice by the user, also when the same entry is chosen again, and not
    // from refresh() setting the text.
    connect(cmbSpeed_, &QComboBox::activated, this, [this](int index) {
        forward([&] { model_.standard.speedClick(local(cmbSpeed_->itemText(index))); });
    });
    connect(cmbSpeed_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        forward([&] { model_.standard.speedChange(local(t)); });
    });
    connect(cmbSpeed_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        forward([&] {
            // The shown text is stored in the model first, so that the key handler finds there
            // what the box holds at this moment.
            model_.standard.cmbSpeed.text = local(cmbSpeed_->currentText());
            model_.standard.speedKeyPress(StandardTab::enterKey);
        });
    });
    return tab;
}

// Lays out the options as a grid: two groups on the left, the compression factors beside them, and
// the save directory below across both columns. A click hands the new state to the model, and the
// refresh that follows sets the boxes from the model again, so what the model decides is what
// stays on the screen.
QWidget* MainWindowView::buildAdvancedTab() {
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);

    auto* replacement = new QGroupBox(QStringLiteral("Image Replacement Options"));
    auto* rl = new QVBoxLayout(replacement);
    chklowsrc_ = captionWide(named(new QCheckBox(qs(model_.advanced.chklowsrc.caption)), "chklowsrc"));
    chkreplaceimage_ =
        captionWide(named(new QCheckBox(qs(model_.advanced.chkreplaceimage.caption)), "chkreplaceimage"));
    chkremoveimages_ =
        captionWide(named(new QCheckBox(qs(model_.advanced.chkremoveimages.caption)), "chkremoveimages"));
    rl->addWidget(chklowsrc_);
    rl->addWidget(chkreplaceimage_);
    rl->addWidget(chkremoveimages_);
    layout->addWidget(replacement, 0, 0);

    auto* processing = new QGroupBox(QStringLiteral("Processing Options"));
    auto* pl = new QVBoxLayout(processing);
    chkoverwritehtml_ =
        captionWide(named(new QCheckBox(qs(model_.advanced.chkoverwritehtml.caption)), "chkoverwritehtml"));
    pl->addWidget(chkoverwritehtml_);
    layout->addWidget(processing, 1, 0);

    auto* compression = new QGroupBox(QStringLiteral("Compression Factor"));
    auto* cl = new QGridLayout(compression);
    // The group makes the five options exclusive. refresh() goes through them in order, and Qt
    // ignores unchecking the checked one: going from option 1 to 3, the call on 1 does nothing and
    // checking 3 releases it.
    auto* group = new QButtonGroup(compression);
    for (int i = 0; i < 5; ++i) {
        // Made without a caption, which refresh() supplies. The count of 5 is repeated there and
        // in the constructor's OptionArrows, so the three have to change together.
        rbJpeg_[i] = captionWide(new QRadioButton);
        rbJpeg_[i]->setObjectName(QStringLiteral("rbJpeg%1").arg(i));
        group->addButton(rbJpeg_[i], i);
        cl->addWidget(rbJpeg_[i], i, 0, Qt::AlignLeft);
        // clicked, not toggled: setChecked() in refresh() emits toggled but not clicked, so it
        // does not run the handler. The arrow keys call click() and so arrive here as well.
        connect(rbJpeg_[i], &QRadioButton::clicked, this, [this, i] { forward([&] { model_.advanced.rbJpegClick(i); }); });
    }
    txtOther_ = named(new QLineEdit, "txtOther");
    txtOther_->setMaxLength(static_cast<int>(otherBoxMaxLength));
    txtOther_->setFixedWidth(40);
    txtOther_->setAccessibleName(QStringLiteral("Other"));
    keepPlaceWhenHidden(txtOther_);
    // Row 4 is that of the last option, i = 4, so the box stands beside it.
    cl->addWidget(txtOther_, 4, 1);
    // Spans rows 0 and 1, the height of both groups on the left.
    layout->addWidget(compression, 0, 1, 2, 1);

    auto* saveRow = new QHBoxLayout;
    lblsavedir_ = named(new QLabel(qs(model_.advanced.lblsavedir.caption)), "lblsavedir");
    txtsavedir_ = named(new QLineEdit, "txtsavedir");
    picGetdir_ = named(new QToolButton, "picGetdir");
    picGetdir_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    picGetdir_->setAccessibleName(QStringLiteral("Choose save directory"));
    picGetdir_->setToolTip(QStringLiteral("Choose save directory"));
    // The label stands in a row of its own and is not tied to the box, so the box gets the label's
    // caption as its spoken name.
    txtsavedir_->setAccessibleName(qs(model_.advanced.lblsavedir.caption));
    saveRow->addWidget(txtsavedir_, 1);
    saveRow->addWidget(picGetdir_);
    layout->addWidget(lblsavedir_, 2, 0, 1, 2);
    layout->addLayout(saveRow, 3, 0, 1, 2);
    // The empty row 4 takes the spare height, so the rows above keep together at the top.
    layout->setRowStretch(4, 1);

    // The bool is the state after the click, so the model is told the wanted value and does not
    // have to flip its own.
    connect(chklowsrc_, &QCheckBox::clicked, this, [this](bool c) { forward([&] { model_.advanced.setLowSrcChecked(c); }); });
    connect(chkreplaceimage_, &QCheckBox::clicked, this,
            [this](bool c) { forward([&] { model_.advanced.setReplaceImageChecked(c); }); });
    connect(chkremoveimages_, &QCheckBox::clicked, this,
            [this](bool c) { forward([&] { model_.advanced.setRemoveImagesChecked(c); }); });
    connect(chkoverwritehtml_, &QCheckBox::clicked, this,
            [this](bool c) { forward([&] { model_.advanced.setOverwriteHtmlChecked(c); }); });
    connect(txtOther_, &QLineEdit::textEdited, this,
            [this](const QString& t) { forward([&] { model_.advanced.txtOtherChange(local(t)); }); });
    connect(txtsavedir_, &QLineEdit::textEdited, this,
            [this](const QString& t) { forward([&] { model_.advanced.saveDirChange(local(t)); }); });
    connect(picGetdir_, &QToolButton::clicked, this, [this] { forward([&] { model_.advanced.picGetdirClick(); }); });
    return tab;
}

// A view of one engine in a scroll area of its own; both areas of the tab move together.
QScrollArea* MainWindowView::previewArea(ImageView* view, const QString& name) {
    // Wraps a view in a scroll area, which takes ownership of it, and reports scrolling, resizing
    // and zooming to the model. Nothing is moved here directly: the model hears the new position
    // and showPreviews() then sets the bars of both areas from the two engines.
    auto* area = new QScrollArea;
    // Reads the view's object name, so the view has to be named before it is passed in: "Lead1"
    // gives "Lead1Area".
    area->setObjectName(view->objectName() + QStringLiteral("Area"));
    area->setWidget(view);
    // The view keeps its own size instead of being fitted to the area, and the bars get their
    // range from the difference.
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignCenter);
    area->setMinimumSize(150, 120);
    area->setBackgroundRole(QPalette::Dark);
    area->setAccessibleName(name);
    view->setAccessibleName(name);
    area->horizontalScrollBar()->setAccessibleName(name + QStringLiteral(" left and right"));
    area->verticalScrollBar()->setAccessibleName(name + QStringLiteral(" up and down"));
    const auto scrolled = [this, area] {
        // showPreviews() moves the bars during a refresh, which fires this signal too. Without the
        // test that movement would be forwarded as the user's scrolling and start another refresh
        // inside the first.
        if (!refreshing_)
            forward([&] {
                // Scroll values are the engines' offsets with the sign turned: showPreviews() sets
                // a bar to 40 for a ViewLeft of -40. Both positions are sent whichever bar moved.
                model_.manual.previewScrolled(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
            });
    };
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    // A new size of the window gives the views new room, which fitted pictures follow once the
    // layout is done.
    area->installEventFilter(new EventHook(area, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] {
                // Tested as the timer fires, since a handler may have started or the model closed
                // after the resize. Skipping loses nothing while a handler runs, as the refresh
                // after it measures the room again.
                if (forwarding_ == 0 && !model_.closed())
                    forward([&] { tellPreviewRoom(); });
            });
        // The event goes on to the area, which still has to lay itself out for the new size.
        return false;
    }));
    // Ctrl and the wheel zoom both views about the pointer; the wheel alone scrolls them.
    area->viewport()->installEventFilter(new EventHook(area, [this](QObject*, QEvent* event) {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Without Ctrl the event is passed on and the area scrolls as usual.
        if (!wheel->modifiers().testFlag(Qt::ControlModifier))
            return false;
        // The position is relative to the viewport, the widget this filter watches, and not to the
        // picture, which may be scrolled.
        const QPointF at = wheel->position();
        // A usual wheel notch is 120 units, so one notch gives 1.0 and two notches back give -2.0.
        // Dividing by 120.0 keeps the small steps of finer devices: 30 gives 0.25. A turn made
        // while a handler runs is dropped.
        if (wheel->angleDelta().y() != 0 && forwarding_ == 0)
            forward([&] { model_.manual.previewZoomed(wheel->angleDelta().y() / 120.0, at.x(), at.y()); });
        // Taken even when nothing was zoomed, so that the area does not scroll under a held Ctrl.
        return true;
    }));
    return area;
}

// Sets the two previews side by side in columns 0 and 1 with their figures below, and the controls
// in column 2. Each view draws from an engine of the model, so the handlers here change the model
// and the refresh shows the result.
QWidget* MainWindowView::buildManualTab() {
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    // Lead1 is the original and Lead2 the compressed picture. showPreviews() pairs engines, views
    // and areas in this same order.
    lead1_ = named(new ImageView(model_.manual.Lead1), "Lead1");
    lead2_ = named(new ImageView(model_.manual.Lead2), "Lead2");
    lead1Area_ = previewArea(lead1_, qs(model_.manual.lbloriginal.caption));
    lead2Area_ = previewArea(lead2_, qs(model_.manual.lblcompressed.caption));
    layout->addWidget(lead1Area_, 0, 0);
    layout->addWidget(lead2Area_, 0, 1);
    // The previews' row takes the spare height, and the rows of figures below keep their own.
    layout->setRowStretch(0, 1);
    // The two views share the room the window gives them.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Size, height, width: refresh() fills the labels by index from arrays in this same order, so
    // a change here has to be made there too.
    const char* origNames[] = {"lblorigsize", "lblorigheight", "lblorigwidth"};
    const char* newNames[] = {"lblnewsize", "lblnewheight", "lblnewwidth"};
    auto* lbloriginal = named(new QLabel(qs(model_.manual.lbloriginal.caption)), "lbloriginal");
    auto* lblcompressed = named(new QLabel(qs(model_.manual.lblcompressed.caption)), "lblcompressed");
    layout->addWidget(lbloriginal, 1, 0);
    layout->addWidget(lblcompressed, 1, 1);
    for (int i = 0; i < 3; ++i) {
        origLabels_[i] = named(new QLabel, origNames[i]);
        newLabels_[i] = named(new QLabel, newNames[i]);
        // Rows 2, 3 and 4 for i = 0, 1 and 2; row 5 stays free for lblnextgen_.
        layout->addWidget(origLabels_[i], 2 + i, 0);
        layout->addWidget(newLabels_[i], 2 + i, 1);
    }

    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("Quality Factor")), 0, Qt::AlignHCenter);
    auto* group = new QButtonGroup(tab);
    for (int i = 0; i < 5; ++i) {
        // As with the compression factors on the other tab, captions and the checked option come
        // from refresh().
        rbcompress_[i] = captionWide(new QRadioButton);
        rbcompress_[i]->setObjectName(QStringLiteral("rbcompress%1").arg(i));
        group->addButton(rbcompress_[i], i);
        column->addWidget(rbcompress_[i]);
        connect(rbcompress_[i], &QRadioButton::clicked, this,
                [this, i] { forward([&] { model_.manual.rbcompressClick(i); }); });
    }
    txtother2_ = named(new QLineEdit, "txtother2");
    txtother2_->setMaxLength(static_cast<int>(otherBoxMaxLength));
    txtother2_->setFixedWidth(40);
    txtother2_->setAccessibleName(QStringLiteral("Other"));
    // refresh() shows and hides this box, and the buttons below it would otherwise jump.
    keepPlaceWhenHidden(txtother2_);
    column->addWidget(txtother2_);
    btnnext_ = named(new QPushButton(qs(model_.manual.btnnext.caption)), "btnnext");
    btnSaveImage_ = named(new QPushButton(qs(model_.manual.btnSaveImage.caption)), "btnSaveImage");
    column->addWidget(btnnext_);
    column->addWidget(btnSaveImage_);
    // What the compressed view shows, in the room under Save Image.
    previewChoice_ = new QWidget;
    auto* choice = new QVBoxLayout(previewChoice_);
    choice->setContentsMargins(0, 4, 0, 0);
    choice->setSpacing(0);
    // A group apart from the quality options, so that choosing what to show leaves the chosen
    // quality checked.
    auto* shown = new QButtonGroup(tab);
    for (int i = 0; i < 3; ++i) {
        // These captions are read once, here: refresh() updates the checked and enabled states of
        // the three options but not their texts.
        const auto& option = model_.manual.rbpreview[static_cast<std::size_t>(i)];
        rbpreview_[i] = captionWide(new QRadioButton(qs(option.caption)));
        rbpreview_[i]->setObjectName(QStringLiteral("rbpreview%1").arg(i));
        rbpreview_[i]->setAccessibleName(QStringLiteral("Show ") + qs(option.caption));
        // Option 0 is the JPEG; the other two name their own format by putting the caption into
        // the text.
        rbpreview_[i]->setToolTip(i == 0 ? QStringLiteral("Show the JPEG that Save Image saves")
                                         : QStringLiteral("Show the %1 file a page offers today's browsers beside it")
                                               .arg(qs(option.caption)));
        shown->addButton(rbpreview_[i], i);
        choice->addWidget(rbpreview_[i]);
        connect(rbpreview_[i], &QRadioButton::clicked, this,
                [this, i] { forward([&] { model_.manual.rbpreviewClick(i); }); });
    }
    // The model hides the three options together through this container, and the column keeps its
    // room.
    keepPlaceWhenHidden(previewChoice_);
    column->addWidget(previewChoice_);
    column->addStretch();
    chkactualsize_ = captionWide(named(new QCheckBox(qs(model_.manual.chkactualsize.caption)), "chkactualsize"));
    chkactualsize_->setAccessibleName(QStringLiteral("Show at 100 %"));
    // The picture's scale is left to the model: the click passes on the checked state, and
    // refresh() sets the box and lblzoom_ from what the model then holds.
    chkactualsize_->setToolTip(QStringLiteral("Both pictures at their own size, one picture pixel to a screen "
                                              "pixel; again to fit them whole. Ctrl and the mouse wheel zoom."));
    column->addWidget(chkactualsize_, 0, Qt::AlignHCenter);
    lblzoom_ = named(new QLabel, "lblzoom");
    column->addWidget(lblzoom_, 0, Qt::AlignHCenter);
    // Spans the six rows 0 to 5, so the column runs beside the previews, their captions and
    // figures, and the text at the bottom.
    layout->addLayout(column, 0, 2, 6, 1);
    lblnextgen_ = named(new QLabel, "lblnextgen");
    // Wrapping lets a long text grow downwards instead of asking for a wider window.
    lblnextgen_->setWordWrap(true);
    layout->addWidget(lblnextgen_, 5, 0, 1, 2);
    connect(txtother2_, &QLineEdit::textEdited, this,
            [this](const QString& t) { forward([&] { model_.manual.txtother2Change(local(t)); }); });
    // Enter in the box compresses at the value typed, as a click on its option does.
    connect(txtother2_, &QLineEdit::returnPressed, this,
            [this] { forward([&] { model_.manual.rbcompressClick(otherOption); }); });
    // Here too clicked keeps apart the user's click and the setChecked() of a refresh.
    connect(chkactualsize_, &QCheckBox::clicked, this,
            [this](bool checked) { forward([&] { model_.manual.actualSizeClick(checked); }); });
    connect(btnnext_, &QPushButton::clicked, this, [this] { forward([&] { model_.manual.btnnextClick(); }); });
    connect(btnSaveImage_, &QPushButton::clicked, this, [this] { forward([&] { model_.manual.btnSaveImageClick(); }); });
    return tab;
}

} // namespace kestrim::gui
