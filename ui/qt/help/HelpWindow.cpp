/*
 * Builds a help window around a text browser that shows one local HTML file at a named section.
 * The constructor lays out the buttons and ties Back and Forward to the browser's history, while
 * showTopic loads a file and remembers its path. The Contents button calls showTopic again with
 * that path, so it has a file to show once showTopic has run.
 */
#include "ui/qt/help/HelpWindow.h"

#include "ui/help/Help.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrim::gui {
namespace {

QPushButton* addButton(QHBoxLayout* row, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kestrim Help"));
    // Closing deletes the window, so a plain pointer kept elsewhere dangles from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 560);

    auto* row = new QHBoxLayout;
    QPushButton* contents = addButton(row, "btnContents", QStringLiteral("Contents"));
    QPushButton* back = addButton(row, "btnBack", QStringLiteral("Back"));
    QPushButton* forward = addButton(row, "btnForward", QStringLiteral("Forward"));
    row->addStretch();
    QPushButton* close = addButton(row, "btnClose", QStringLiteral("Close"));

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setAccessibleName(QStringLiteral("Help text"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(browser_, 1);

    // The browser has no history yet, and its signals report later changes, so both buttons start
    // out greyed.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(contents, &QPushButton::clicked, this, [this] {
        showTopic(file_, QString::fromLatin1(helpContentsTopic.data(), static_cast<qsizetype>(helpContentsTopic.size())));
    });
}

void HelpWindow::showTopic(const QString& file, const QString& topic) {
    // From the Contents button `file` is file_ itself, and assigning it to itself changes nothing.
    file_ = file;
    // The section travels in the address as its fragment, so "a.hlp" and "intro" give an address
    // ending in "a.hlp#intro".
    QUrl url = QUrl::fromLocalFile(file);
    url.setFragment(topic);
    // The file's name ends in .hlp: its type is told, not guessed from the name.
    browser_->setSource(url, QTextDocument::HtmlResource);
    browser_->scrollToAnchor(topic);
}

} // namespace kestrim::gui
