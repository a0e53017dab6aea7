#pragma once
#include "core/Controls.h"
#include "imaging/ImagingEngine.h"
#include "rewrite/Placement.h"

#include <memory>
#include <optional>
#include <string>

namespace kestrim::platform {
class RunLock;
}

namespace kestrim {

class MainWindowModel;

// The "Manual Processing" tab: the walk through the selected images, each shown as the original
// beside its JPEG-compressed preview, saved as a converted file or placed unchanged.
class ManualTab {
public:
    explicit ManualTab(MainWindowModel& main);
    ~ManualTab();
    ManualTab(const ManualTab&) = delete;
    ManualTab& operator=(const ManualTab&) = delete;

    imaging::ImagingEngine Lead1; // original image of the manual preview
    imaging::ImagingEngine Lead2; // compressed image of the manual preview

    OptionGroup rbcompress{.captions = {"80%", "70%", "60%", "50%", "Other"}};
    TextBox txtother2;
    Button btnnext{.caption = "Next Image >", .enabled = false};
    Button btnSaveImage{.caption = "Save Image", .enabled = false};
    Label lbloriginal{.caption = "Original Image"};     // tag: the current image's path
    Label lblcompressed{.caption = "Compressed Image"}; // tag: previewTempPath
    Label lblorigwidth{.caption = "Width :"}, lblorigheight{.caption = "Height :"},
        lblorigsize{.caption = "Bytes :"};
    Label lblnewwidth{.caption = "Width :"}, lblnewheight{.caption = "Height :"},
        lblnewsize{.caption = "Disk Size :"};

    // "Start Manual Processing".
    void btnManualClick();
    // A click on an option of rbcompress: compressPreview of that option.
    void rbcompressClick(int option);
    void txtother2Change(const std::string& text);
    void btnnextClick();
    void btnSaveImageClick();
    // The user scrolled one of the two views so that it shows the picture from the point (left,
    // top): both views show that spot.
    void previewScrolled(double left, double top);

    // A walk is going on: it holds the site's run lock and the previews name its image.
    bool walking() const { return walk_ != nullptr; }
    // Ends a walk that is going on before its last image (the program closing, a site opened or
    // cleared, another run starting): the images not yet passed are placed unconverted and the
    // output completed as at the walk's own end, without its report; then previews emptied,
    // temporary file deleted, lock given back.
    void endWalk();

    const std::string& previewTempPath() const { return previewTempPath_; }
    bool saveDirResolved() const { return saveDirResolved_; }

private:
    struct Walk;

    bool startChecksPass();
    void refuseManualStart();
    void startManualWalk();
    void showManualImage(std::string path);
    bool loadOriginal(const std::string& path);
    void compressPreview(int option);
    void showPreviewFacts(const std::string& side);
    void alignCompressedView();
    std::string findNextManualImage();
    void finishManualWalk();
    void clearPreview();
    void clearCompressedSide();

    void placeUnsaved(std::size_t index, const std::string& path);
    void saveCurrentImage(const std::string& path);
    std::optional<std::string> convertedPlace(std::size_t index, const std::string& path);
    void tellOfUsersFileKept(const std::string& original, const std::string& target);
    void placeWalkOutput();
    void releaseWalk();
    void showImageAt(std::size_t index);
    std::string makePreviewCopy(const std::string& path);
    void deletePreviewFile();
    std::size_t currentIndex() const;

    MainWindowModel& main_;
    std::unique_ptr<Walk> walk_;
    std::string previewTempPath_;
    bool saveDirResolved_ = false;
    bool previewCompressed_ = false; // the temporary file holds the preview on show
};

} // namespace kestrim
