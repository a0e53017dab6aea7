#pragma once
#include "scan/Resolve.h"

#include <string_view>

// The scan loops read literally: every step cuts a fresh copy of the remaining text and lets
// attributeValue trim it, and every value found is recorded again. Quadratic, so only for small
// texts; the fuzz body checks that the positional scans record exactly what these do.
namespace kestrim::fuzz {

void literalSourceScan(const scan::PageTarget& target, std::string_view pageText, std::string_view name);
void literalLinkScan(const scan::PageTarget& target, std::string_view pageText, std::string_view name);
void literalAppletScan(const scan::PageTarget& target, std::string_view pageText);

} // namespace kestrim::fuzz
