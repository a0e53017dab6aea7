/*
 * Starts the windowed program: the command line is settled first, then the Qt application, the
 * process-wide settings and the start-up work, and last the windows. The desktop, the files, the
 * model and the main view are locals of main() handed on from one to the next, so they are
 * declared in order of need and live until the event loop returns. The splash comes up first, and
 * its callback loads the model and brings up the main window.
 */
#include "platform/AppPaths.h"
#include "platform/DiskFiles.h"
#include "platform/HostSystem.h"
#include "platform/ProcessPolicy.h"
#include "ui/main/MainWindowModel.h"
#include "ui/program/CommandLine.h"
#include "ui/program/Startup.h"
#include "ui/qt/common/QtDesktop.h"
#include "ui/qt/common/WindowViews.h"
#include "ui/qt/credits/CreditsView.h"
#include "ui/qt/main/MainWindowView.h"
#include "ui/qt/splash/SplashView.h"
#include "ui/splash/SplashModel.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    // Read before the application object, so that --help and --version need no display.
    std::error_code ec;
    // argv + 1 leaves out the program's name. With an error code, current_path() gives an empty
    // path on failure instead of throwing.
    const kestrim::CommandLine line = kestrim::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                                std::filesystem::current_path(ec).string());
    switch (line.action) {
    case kestrim::CommandLine::Action::Help:
        std::cout << kestrim::usageText();
        return 0;
    case kestrim::CommandLine::Action::Version:
        std::cout << kestrim::versionText();
        return 0;
    case kestrim::CommandLine::Action::Fail:
        std::cerr << "kestrim: " << line.problem << "\nTry 'kestrim --help'.\n";
        return 2;
    case kestrim::CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv); // takes the user's locale for everything
    QApplication::setApplicationName(QStringLiteral("kestrim"));
    // Comes after the QApplication constructor, which would otherwise put the user's locale back
    // over it.
    kestrim::platform::useDotDecimals();
    kestrim::platform::keepImageBuffers();
    const kestrim::StartupResult started =
        kestrim::startUp(kestrim::platform::programDirectory(), kestrim::platform::userConfigDirectory());

    kestrim::gui::QtDesktop desktop;
    kestrim::gui::addWindowViews(desktop);
    if (started.settingsFileTooLarge)
        desktop.messageBox(kestrim::settingsTooLargeText(kestrim::platform::appPaths().settingsPath), "Kestrim",
                           kestrim::MessageIcon::Exclamation);
    kestrim::platform::DiskFiles files; // the files the window's runs read and write
    kestrim::MainWindowModel model(desktop, files);
    model.conversionWorkers = kestrim::platform::hardwareWorkers();
    kestrim::gui::MainWindowView view(model);
    desktop.setOwner(&view);
    // The splash shows the main window when its time is up, and closes.
    kestrim::SplashModel splash(desktop, started.showSplashAnimation, [&] {
        // The lambda holds references to locals of main(), which stay alive for as long as
        // app.exec() runs.
        model.load();
        view.refresh();
        if (!line.path.empty())
            view.openWhenShown(line.path);
        view.show();
    });
    (new kestrim::gui::SplashView(splash))->show();
    return app.exec();
}
