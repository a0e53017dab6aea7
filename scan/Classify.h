#pragma once
#include <string_view>

namespace kestrim::scan {

enum class Find { Nothing, Resource, Page };

// What a value of "src", "body background" or "lowsrc" names.
Find classifySource(std::string_view value);
// What a value of "href" names.
Find classifyLink(std::string_view value);

} // namespace kestrim::scan
