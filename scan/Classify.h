#pragma once
#include <string_view>

namespace kestrim::scan {

enum class Find { Nothing, Resource, Page };

// A value that names something outside the site: any "scheme://" address (http, https, ftp...),
// a protocol-relative "//host" address, or a "data:" or "javascript:" value. The page never
// fetches these from the local disk, so they are neither resources nor pages.
bool isOutsideAddress(std::string_view value);

// What a value of "src", "body background" or "lowsrc" names.
Find classifySource(std::string_view value);
// What a value of "href" names.
Find classifyLink(std::string_view value);

} // namespace kestrim::scan
