#pragma once
#include <QWidget>

class QTextBrowser;

namespace kestrim::gui {

// The help viewer: the help file in a browser with Contents, Back and Close buttons. It does not
// block the window that opened it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows `file` (an HTML document, host form) at the section named `topic`.
    void showTopic(const QString& file, const QString& topic);

private:
    QTextBrowser* browser_ = nullptr;
    QString file_;
};

} // namespace kestrim::gui
