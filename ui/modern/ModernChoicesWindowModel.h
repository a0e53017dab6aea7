#pragma once
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"
#include "core/ModernChoices.h"

#include <string>

namespace kestrim {

// The window of the choices for today's browsers, opened from the Options window and closed
// before that window is used again. It reads its boxes from the settings each time it opens and
// stores them only on OK, which also hands them to the main window's next run.
class ModernChoicesWindowModel : public WindowModel {
public:
    ModernChoicesWindowModel(Desktop& desktop, ModernChoices& applied) : desktop_(desktop), applied_(applied) {}
    std::string_view formName() const override { return "frmModern"; }

    std::string caption = "Modern Choices";
    CheckBox chkProgressive{.caption = "Progressive replacements"};
    Label lblProgressive{.caption = "Replacement JPEGs are drawn coarse to fine while they load, as LOW SRC "
                                    "pictures were; \"Insert as LOW SRC\" can then be left off."};
    CheckBox chkLazy{.caption = "Lazy pictures"};
    Label lblLazy{.caption = "Rewritten pictures after the first two of each page load only when the reader "
                             "comes near them."};
    CheckBox chkFit{.caption = "Fit to the displayed size"};
    Label lblFit{.caption = "Where a page gives HEIGHT and WIDTH smaller than the picture, the replacement is "
                            "made at twice that size for sharp screens, never larger than the original."};
    CheckBox chkGuard{.caption = "Never visibly worse"};
    Label lblGuard{.caption = "A replacement that does not look the same as its original is not used."};
    CheckBox chkReport{.caption = "Savings report"};
    Label lblReport{.caption = "After every run, kestrim-report.html in the output shows the site's size and "
                               "download time before and after, and what became of each picture."};
    CheckBox chkWebp{.caption = "Next-generation formats: WebP"};
    Label lblWebp{.caption = "Each picture is also offered as a WebP file to the browsers that show WebP, where it "
                             "is smaller: GIFs losslessly, with their transparency and animation."};
    CheckBox chkAvif{.caption = "Next-generation formats: AVIF"};
    Label lblAvif{.caption = "Each replaced picture is also offered as an AVIF file, as alike to the original as "
                             "its JPEG, to the browsers that show AVIF, where it is smaller."};
    Button btnOkay{.caption = "OK"};
    Button btnCancel{.caption = "&Cancel"};

    // Shown on the desktop until OK or Cancel.
    bool isOpen() const { return open_; }

    // Ticks the boxes from the settings and shows the window, modal over the one that opened it.
    void open();
    // Stores the boxes in the settings, hands them to the next run and closes the window.
    void okClick();
    // Closes the window; nothing is stored.
    void cancelClick();

private:
    ModernChoices boxes() const;

    Desktop& desktop_;
    ModernChoices& applied_;
    bool open_ = false;
};

} // namespace kestrim
