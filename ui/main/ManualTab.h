#pragma once
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "imaging/ImagingEngine.h"
#include "platform/Files.h"
#include "rewrite/PictureSources.h"
#include "rewrite/RunContext.h"
#include "run/ManualWalk.h"
#include "ui/common/Controls.h"
#include "ui/common/MessageGroups.h"
#include "ui/common/TabControl.h"
#include "ui/main/ProcessingState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestrim {

// The "Manual Processing" tab: the walk through the selected images, each shown as the original
// beside its JPEG-compressed preview, saved as a converted file or placed unchanged.
class ManualTab {
  public:
    struct Links {
        MessageGroups& desktop; // the window's boxes, grouped while a step goes on
        platform::Files& files;
        SiteState& site;
        ProcessingState& processing;
        RunRecord& record; // of the latest run: what failed, what became of each picture
        EventSink& events; // the window's wording of what the walk meets
        TabControl& tabs;
        std::function<void(const std::string&)> setFocus;
        std::function<void(std::size_t)> showSlot;            // the window's carriers of the row in hand
        std::function<void(const std::string&)> showSaveName; // lblsavename's tag
        std::function<std::string()> otherQualityText; // the Other box of tab 1, which this tab's takes
        // Shows tab 0 at the walk's end, leaving the save box as the walk leaves it: the output the
        // walk started with stays in force until then.
        std::function<void()> showStandardTab;
        std::function<ModernChoices()> modernChoices; // as the Modern Choices window keeps them
        std::function<void()> walkEnded; // the walk has placed its output and let the site go
    };
    explicit ManualTab(Links links);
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
    // What the compressed view shows: the JPEG preview, or the WebP or AVIF file that a page would
    // offer today's browsers beside the file its IMG shows. Shown while a next-generation format is
    // chosen; each format open where the picture is offered in it.
    std::array<OptionButton, 3> rbpreview{{{"JPEG", true, true}, {"WebP", false, false}, {"AVIF", false, false}}};
    bool rbpreviewVisible = false;
    Label lblnextgen; // the shown file's size beside the other, or why there is none
    // Both previews are drawn at one scale: fitted, the whole picture in the view (never larger
    // than its own size), which is how each picture starts; or at a zoom of the user's, which this
    // toggle sets to 100 % and Ctrl and the wheel change. Checked while the pictures are zoomed.
    CheckBox chkactualsize{.caption = "100 %"};
    Label lblzoom; // the scale on show, "Scale: 37 %"; empty while no picture is

    // The user switched between the fitted pictures and 100 %; the spot in the middle of the views
    // stays there.
    void actualSizeClick(bool checked);
    // The room each view has for its picture, in screen pixels without scroll bars, as the window
    // is laid out: fitted pictures follow it.
    void previewResized(int width, int height);
    // The wheel turned so many notches (away from the user: more than 0) with Ctrl held, the
    // pointer at (x, y) of a view's visible part: both previews zoom by a step a notch, keeping the
    // spot under the pointer, between the whole picture and 800 %; a zoom that passes 100 % stops
    // there, and one back to the whole picture fits it again.
    void previewZoomed(double notches, double x, double y);
    // The scale the previews are drawn at: 1 is one picture pixel to one screen pixel.
    double previewScale() const;

    // The checks of the tab's own choices before a walk starts: a replacement option and a
    // compression factor. A refusal disables the tab and shows tab 1.
    bool startChecksPass(bool lowsrc, bool replace);
    // Shows the first image of the walk that has just started, or ends it when there is none.
    void begin(std::unique_ptr<ManualWalk> walk);
    // A click on an option of rbcompress: compressPreview of that option.
    void rbcompressClick(int option);
    void txtother2Change(const std::string& text);
    // A click on an option of rbpreview (0 JPEG, 1 WebP, 2 AVIF).
    void rbpreviewClick(int option);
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

  private:
    void showImage();
    bool loadOriginal(const std::string& path);
    void compressPreview(int option);
    void showPreviewFacts(bool original);
    void openNextPreviews();
    void showChosenPreview();
    void showJpegPreview();
    void showNextPreview(NextFormat format);
    void alignCompressedView();
    double fitScale() const;
    void placeAtScale(imaging::ImagingEngine& lead, double left, double top);
    void rescalePreviews(double before, double x, double y);
    void showScale();
    void finishWalk();
    void clearPreview();
    void clearCompressedSide();
    void releaseWalk();
    std::string makePreviewCopy(const std::string& path);
    void deletePreviewFile();
    void showSlot();

    Links links_;
    std::unique_ptr<ManualWalk> walk_;
    std::string previewTempPath_;
    bool previewCompressed_ = false; // the temporary file holds the preview on show
    std::shared_ptr<const imaging::DecodedImage> jpegPreview_; // the compressed picture, to show again
    // The WebP and AVIF file of the picture on show, made once for the JPEG preview on show.
    struct NextPreview {
        bool made = false;
        std::uint64_t bytes = 0; // 0: none smaller than the file the IMG shows
        std::shared_ptr<const imaging::DecodedImage> picture;
    };
    std::array<NextPreview, 2> nextPreviews_;
    int roomWidth_ = 0; // 0: not known, the fitted scale is then 100 %
    int roomHeight_ = 0;
    double zoom_ = 1; // while chkactualsize is checked
};

} // namespace kestrim
