#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kestrim::gui {

// The models hold text in the host's local eight-bit form; the widgets hold QString.
inline QString qs(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// A caption without its "&" shortcut mark, as a screen reader should say it.
inline QString spoken(std::string_view caption) {
    return qs(caption).remove(QLatin1Char('&'));
}

// A widget under the model's name for it, so that tests and automation can find it.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace kestrim::gui
