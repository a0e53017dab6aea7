// kestrim-walk-script INDEX PROGRAM_DIR [--to-end]
// Opens the site of INDEX (entire site) as the window does, starts manual processing, saves the
// first picture at 50%, passes the next with Next (with --to-end, every one that follows too) and
// exits through the toolbar. Every message box and what the tab shows after each step go to
// standard output, in the order they happen. PROGRAM_DIR stands for the program's own directory:
// the settings file and the preview go there.
#include "core/Desktop.h"
#include "core/Startup.h"
#include "platform/ProcessPolicy.h"
#include "ui/MainWindowModel.h"

#include <iostream>

namespace {

class PrintingDesktop : public kestrim::Desktop {
public:
    explicit PrintingDesktop(std::string index) : index_(std::move(index)) {}
    void messageBox(std::string_view text, std::string_view caption, kestrim::MessageIcon) override {
        std::cout << "box " << caption << ": " << text << '\n';
    }
    void setWaitCursor(bool) override {}
    std::optional<std::string> chooseOpenFile(const kestrim::OpenFileRequest&) override { return index_; }

private:
    std::string index_;
};

void showTab(const char* step, const kestrim::ManualTab& tab) {
    std::cout << step << ": " << tab.lbloriginal.tag << " | " << tab.lblorigwidth.caption << " | "
              << tab.lblorigheight.caption << " | " << tab.lblorigsize.caption << " | " << tab.lblnewwidth.caption
              << " | " << tab.lblnewheight.caption << " | " << tab.lblnewsize.caption << " | save "
              << tab.btnSaveImage.enabled << " next " << tab.btnnext.enabled << '\n';
}

} // namespace

int main(int argc, char** argv) {
    const bool toEnd = argc == 4 && std::string_view(argv[3]) == "--to-end";
    if (argc != 3 && !toEnd) {
        std::cerr << "usage: kestrim-walk-script INDEX PROGRAM_DIR [--to-end]\n";
        return 2;
    }
    kestrim::platform::useDotDecimals();
    kestrim::fixAppPaths(argv[2]);
    PrintingDesktop desktop(argv[1]);
    kestrim::MainWindowModel model(desktop);
    model.load();
    model.site().whatToBust = "All";
    model.toolbarClick(1);
    std::cout << "opened: manual " << model.window.btnManual.enabled << '\n';
    model.manual.btnManualClick();
    showTab("started", model.manual);
    model.manual.rbcompressClick(3);
    showTab("at 50%", model.manual);
    model.manual.btnSaveImageClick();
    showTab("saved", model.manual);
    model.manual.btnnextClick();
    showTab("next", model.manual);
    // Each Next ends the walk or moves on to a later picture, so the table's size bounds the walk.
    for (std::size_t left = toEnd ? model.site().resourceTable.slotCount() + 1 : 1; left > 0 && model.manual.walking();
         --left) {
        model.manual.btnnextClick();
        showTab("passed", model.manual);
    }
    model.toolbarClick(4);
    std::cout << "closed " << model.closed() << '\n';
    return 0;
}
