#pragma once
#include <string>
#include <string_view>
#include <vector>

// What a browser or an applet would fetch from a page or a stylesheet: every value that may name
// a file, wherever its attribute stands in the tag. This is wider than the listing's extraction,
// which keeps its own rules; the output copy uses it to bring along whatever the output refers to.
namespace kestrim::scan {

// The values as written (quotes and outer blanks removed, HTML character references for "&"
// decoded), in page order: SRC, LOWSRC, DYNSRC, BACKGROUND, HREF, DATA, POSTER, USEMAP, SRCSET,
// CODE and ARCHIVE (each also under the element's CODEBASE), PARAM values, the URL of a META
// refresh, and url(...) and @import in STYLE attributes, <style> blocks and stylesheets.
// Values may be remote, fragments or anything else: see localFilePart.
std::vector<std::string> fileReferences(std::string_view text, bool stylesheet);

// The path part of a reference that names a local file: the query and fragment cut off,
// backslashes kept as written. Empty for remote addresses (any "scheme:" and "//host"), mail,
// script and data references, a bare fragment, and values holding control characters.
std::string localFilePart(std::string_view reference);

// Files a browser reads for further references: pages (frames among them) and stylesheets.
bool holdsReferences(std::string_view path);
bool isStylesheet(std::string_view path);

// The local files of fileReferences: each reference's localFilePart and, where decoding its
// escapes gives another local path, that one too, as a browser on a disk may fetch either.
std::vector<std::string> localFilePaths(std::string_view text, bool stylesheet);

// "%20" and the like decoded; the text itself when it holds no valid escape.
std::string percentDecoded(std::string_view path);
// The path as a URL writes it: every byte but letters, digits, "/" and "-._~!$&'()*+,;=:@" as
// an escape ("%20" for a blank, "%25" for "%").
std::string percentEncoded(std::string_view path);

} // namespace kestrim::scan
