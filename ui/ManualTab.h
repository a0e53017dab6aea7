#pragma once
#include "core/Controls.h"
#include "imaging/ImagingEngine.h"

#include <string>

namespace kestrim {

class MainWindowModel;

// The "Manual Processing" tab: the two image views, the quality options and the stepping buttons.
class ManualTab {
public:
    explicit ManualTab(MainWindowModel& main) : main_(main) {}

    imaging::ImagingEngine Lead1; // original image of the manual preview
    imaging::ImagingEngine Lead2; // compressed image of the manual preview

    OptionGroup rbcompress{.captions = {"80%", "70%", "60%", "50%", "Other"}};
    TextBox txtother2;
    Button btnnext{.caption = "Next Image >"};
    Button btnSaveImage{.caption = "Save Image"};
    Label lbloriginal{.caption = "Original Image"};
    Label lblcompressed{.caption = "Compressed Image"};
    Label lblorigwidth{.caption = "Width :"}, lblorigheight{.caption = "Height :"},
        lblorigsize{.caption = "Bytes :"};
    Label lblnewwidth{.caption = "Width :"}, lblnewheight{.caption = "Height :"},
        lblnewsize{.caption = "Disk Size :"};

    void rbcompressClick(int option);
    void txtother2Change(const std::string& text);

private:
    MainWindowModel& main_;
};

} // namespace kestrim
