// kestrim-walk-script [--all] [--mark-size TEXT] [--to-end] INDEX PROGRAM_DIR
// Opens the site of INDEX as the window does (--all: the entire site), starts manual processing,
// saves the first picture at 50%, passes the next with Next (with --to-end, every one that follows
// too) and exits through the toolbar. Every message box and what the tab shows after each step go
// to standard output, in the order they happen. PROGRAM_DIR stands for the program's own
// directory: the settings file and the preview go there.
#include "platform/DiskFiles.h"
#include "platform/ProcessPolicy.h"
#include "ui/common/Desktop.h"
#include "ui/program/Startup.h"
#include "ui/main/MainWindowModel.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    bool all = false, toEnd = false;
    std::string markSize = "30";
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--all")
            all = true;
        else if (arg == "--to-end")
            toEnd = true;
        else if (arg == "--mark-size" && i + 1 < argc)
            markSize = argv[++i];
        else
            paths.emplace_back(arg);
    }
    if (paths.size() != 2) {
        std::cerr << "usage: kestrim-walk-script [--all] [--mark-size TEXT] [--to-end] INDEX PROGRAM_DIR\n";
        return 2;
    }
    // As the window program starts.
    kestrim::platform::useDotDecimals();
    kestrim::platform::keepImageBuffers();
    kestrim::fixAppPaths(paths[1]);
    PrintingDesktop desktop(paths[0]);
    kestrim::platform::DiskFiles files;
    kestrim::MainWindowModel model(desktop, files);
    model.conversionWorkers = kestrim::platform::hardwareWorkers();
    model.load();
    model.processing.whatToBust = all ? kestrim::CrawlScope::WholeSite : kestrim::CrawlScope::IndexPage;
    model.standard.markSizeChange(markSize);
    model.toolbarClick(1);
    std::cout << "opened: manual " << model.standard.btnManual.enabled << '\n';
    model.btnManualClick();
    showTab("started", model.manual);
    model.manual.rbcompressClick(3);
    showTab("at 50%", model.manual);
    model.manual.btnSaveImageClick();
    showTab("saved", model.manual);
    model.manual.btnnextClick();
    showTab("next", model.manual);
    // Each Next ends the walk or moves on to a later picture, so the table's size bounds the walk.
    for (std::size_t left = toEnd ? model.site.resourceTable.slotCount() + 1 : 1; left > 0 && model.manual.walking();
         --left) {
        model.manual.btnnextClick();
        showTab("passed", model.manual);
    }
    model.toolbarClick(4);
    std::cout << "closed " << model.closed() << '\n';
    return 0;
}
