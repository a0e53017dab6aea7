/*
 * Collects the references of a page for one attribute name. A cursor yields the values, the
 * classifier passed in sorts them, and each becomes an image resource, a page or nothing. The two
 * public functions differ only in their classifier.
 */
#include "scan/Extract.h"

#include "scan/AttributeCursor.h"
#include "scan/Classify.h"

namespace kestrim::scan {
namespace {

using Classifier = Find (*)(std::string_view);

void extract(const PageTarget& target, const FoldedText& pageText, std::string_view name,
             Classifier classify) {
    AttributeCursor cursor(pageText, name);
    while (cursor.next()) {
        const std::string& value = cursor.value();
        if (!cursor.repeats()) {
            switch (classify(value)) {
            case Find::Resource:
                addResource(target, value, ResourceKind::Image);
                break;
            case Find::Page:
                addPage(target, value);
                break;
            case Find::Nothing:
                break;
            }
        }
        // Needed for repeated and ignored values too: without it next() would find the same name
        // again and the loop would not end.
        cursor.continueAfter(value.size());
    }
}

} // namespace

void extractSourceReferences(const PageTarget& target, const FoldedText& pageText, std::string_view name) {
    extract(target, pageText, name, classifySource);
}

void extractLinkReferences(const PageTarget& target, const FoldedText& pageText, std::string_view name) {
    extract(target, pageText, name, classifyLink);
}

} // namespace kestrim::scan
