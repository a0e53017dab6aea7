#include "core/Startup.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kestrim::startUp(kestrim::platform::programDirectory(), kestrim::platform::userDataDirectory());
    QMainWindow window;
    window.setWindowTitle("Kestrim");
    window.show();
    return app.exec();
}
