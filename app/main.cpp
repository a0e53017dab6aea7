#include "core/AppPaths.h"
#include "core/Startup.h"
#include "platform/FileSystem.h"
#include "platform/ProcessPolicy.h"
#include "ui/MainWindowModel.h"
#include "ui/SplashModel.h"
#include "ui/qt/CreditsView.h"
#include "ui/qt/MainWindowView.h"
#include "ui/qt/SplashView.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/WindowViews.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv); // takes the user's locale for everything
    QApplication::setApplicationName(QStringLiteral("kestrim"));
    kestrim::platform::useDotDecimals();
    kestrim::platform::keepImageBuffers();
    const kestrim::StartupResult started =
        kestrim::startUp(kestrim::platform::programDirectory(), kestrim::platform::userDataDirectory());

    kestrim::gui::QtDesktop desktop;
    kestrim::gui::addWindowViews(desktop);
    if (started.settingsFileTooLarge)
        desktop.messageBox(kestrim::settingsTooLargeText(kestrim::appPaths().settingsPath), "Kestrim",
                           kestrim::MessageIcon::Exclamation);
    kestrim::MainWindowModel model(desktop);
    model.conversionWorkers = kestrim::platform::hardwareWorkers();
    kestrim::gui::MainWindowView view(model);
    desktop.setOwner(&view);
    // The splash shows the main window when its time is up, and closes.
    kestrim::SplashModel splash(desktop, started.showSplashAnimation, [&] {
        model.load();
        view.refresh();
        view.show();
    });
    (new kestrim::gui::SplashView(splash))->show();
    return app.exec();
}
