/*
 * Hands single events to messageFor and compares the box it returns, text, caption and, where
 * given, icon, with the full wording. An event that calls for no box gives an empty optional. No
 * site or window is needed, since an event carries all that its message names.
 */
#include "ui/messages/RunMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The boxes of the rewriting steps, in the words the user has always seen them.
namespace kestrim {
namespace {

TEST(RewriteMessages, APictureThatCannotBeRewrittenIsNamedWithItsPageInHostForm) {
    // The reference stands as the page writes it, while the page's path loses its drive and turns
    // its backslashes: C:\site\index.htm becomes /site/index.htm.
    EXPECT_EQ(messageFor(events::ReferenceNotFound{"images/logo.gif", "C:\\site\\index.htm"}),
              (Message{"Cannot find the image images/logo.gif in the file /site/index.htm", "Kestrim Missing Image"}));
    EXPECT_EQ(messageFor(events::PageNotAltered{"C:\\site\\SmallVersion\\index.htm"}),
              (Message{"Cannot alter /site/SmallVersion/index.htm", "kestrim"}));
}

// Only the picture's own name: the user is to find it among the site's files.
TEST(RewriteMessages, AnImageOutsideTheSiteIsNamedByItsFileName) {
    // The directory is cut off here, unlike the page paths above, which are shown whole.
    EXPECT_EQ(messageFor(events::OutsideImage{"C:\\other\\logo.gif"}),
              (Message{"The image logo.gif is not in a subdirectory of the current HTML directory.  Kestrim cannot "
                       "bust this image.  You may wish to alter the location of this image and rebust this project, "
                       "or compress this image manually with a third party graphics product.",
                       "Kestrim Filepath Error"}));
}

TEST(RewriteMessages, WhatTheListAndTheLabelsShowIsNoMessage) {
    // These events are not errors, so the result has to be no message at all, not one with an
    // empty text.
    EXPECT_EQ(messageFor(events::RowDropped{3, "C:\\site\\a.gif"}), std::nullopt);
    EXPECT_EQ(messageFor(events::SavedAs{"images/aKS.jpg"}), std::nullopt);
}

TEST(RewriteMessages, EverySaveDirectoryRefusalSaysWhyAndWhatToDo) {
    using events::SaveDirProblem;
    // Two endings serve seven of the eight cases. A directory with foreign content gets the
    // second, which also allows an earlier output of the same site; the index directory has advice
    // of its own.
    const std::string elsewhere = "Please choose another directory.";
    const std::string emptyOrOwn = "Please choose an empty directory, or one that Kestrim made for this site.";
    const struct {
        SaveDirProblem problem;
        std::string why;
        std::string what;
    } cases[] = {
        {SaveDirProblem::NotFound, "cannot be found on the disk.", elsewhere},
        {SaveDirProblem::Root, "is the root of a drive.", elsewhere},
        {SaveDirProblem::IndexDirectory, "is the directory of the index file, whose pages it would overwrite.",
         "Please choose another directory, or check \"Overwrite Original HTML\"."},
        {SaveDirProblem::HoldsIndexDirectory, "holds the directory of the index file.", elsewhere},
        {SaveDirProblem::HoldsSiteFiles, "holds files of this site, which the output would overwrite.", elsewhere},
        {SaveDirProblem::OtherSitesOutput, "holds the output of another site.", emptyOrOwn},
        {SaveDirProblem::ForeignPages, "holds pages that are not an earlier output of this site.", emptyOrOwn},
        {SaveDirProblem::ForeignFiles, "holds files that are not an earlier output of this site.", emptyOrOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The box has two lines, the directory with the reason and then the advice. A path already
        // in host form comes through unchanged.
        EXPECT_EQ(messageFor(events::SaveDirRefused{c.problem, "/home/u/out"}),
                  (Message{"The save directory /home/u/out " + c.why + "\n" + c.what, "Kestrim Save Directory",
                           MessageIcon::Exclamation}));
    }
}

} // namespace
} // namespace kestrim
