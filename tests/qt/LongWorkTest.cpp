#include "ui/qt/common/QtDesktop.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

// Long work off the window's thread: only the button that stops it takes clicks meanwhile, Escape
// clicks it, and what the work hands over runs on the window's thread.
namespace kestrim::gui {
namespace {

class LongWork : public ::testing::Test {
protected:
    LongWork() {
        auto* layout = new QVBoxLayout(&window);
        other = new QPushButton(QStringLiteral("Start"));
        stop = new QPushButton(QStringLiteral("Cancel"));
        stop->setProperty(stopsWorkProperty, true);
        layout->addWidget(other);
        layout->addWidget(stop);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        QObject::connect(stop, &QPushButton::clicked, [this] { stopped = true; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Work that ends when the stop button was clicked, or after five seconds.
    void workUntilStopped() {
        desktop.runLongWork([this] {
            for (int i = 0; i < 5000 && !stopped; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    QWidget window;
    QtDesktop desktop{&window};
    QPushButton* other = nullptr;
    QPushButton* stop = nullptr;
    std::atomic<bool> stopped = false;
    int otherClicks = 0;
};

TEST_F(LongWork, OnlyTheStopButtonTakesAClick) {
    QTimer::singleShot(20, &window, [this] {
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    workUntilStopped();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(otherClicks, 0);
    QTest::mouseClick(other, Qt::LeftButton); // the work is over: the window takes input again
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(LongWork, EscapeClicksTheStopButton) {
    QTimer::singleShot(20, &window, [this] { QTest::keyClick(other, Qt::Key_Escape); });
    workUntilStopped();
    EXPECT_TRUE(stopped);
}

TEST_F(LongWork, WhatTheWorkHandsOverRunsOnTheWindowsThreadAndItsFailureComesBack) {
    bool onWindowThread = false;
    bool failureCameBack = false;
    desktop.runLongWork([&] {
        desktop.onWindowThread([&] { onWindowThread = QThread::currentThread() == qApp->thread(); });
        try {
            desktop.onWindowThread([] { throw std::runtime_error("no room"); });
        } catch (const std::runtime_error&) {
            failureCameBack = true;
        }
    });
    EXPECT_TRUE(onWindowThread);
    EXPECT_TRUE(failureCameBack);
}

} // namespace
} // namespace kestrim::gui
