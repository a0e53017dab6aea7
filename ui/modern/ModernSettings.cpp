/*
 * Loads and stores the modern choices through one table of keys and fields, so reading and writing
 * cannot disagree about a key.
 */
#include "ui/modern/ModernSettings.h"

#include "platform/Settings.h"

namespace kestrim {
namespace {

// Pairs a settings key with a pointer to member, which lets one loop reach fields of different
// names.
struct ChoiceKey {
    std::string_view key;
    bool ModernChoices::*choice;
};

// A choice without a row here would be neither read nor stored.
constexpr ChoiceKey choiceKeys[] = {
    {"Progressive", &ModernChoices::progressive},
    {"Lazy", &ModernChoices::lazy},
    {"Fit", &ModernChoices::fit},
    {"Guard", &ModernChoices::guard},
    {"Report", &ModernChoices::report},
    {"WebP", &ModernChoices::webp},
    {"AVIF", &ModernChoices::avif},
};

} // namespace

ModernChoices readModernChoices() {
    ModernChoices choices;
    for (const auto& [key, choice] : choiceKeys)
        choices.*choice = platform::readSetting(modernSection, key) == "on";
    return choices;
}

void writeModernChoices(const ModernChoices& choices) {
    for (const auto& [key, choice] : choiceKeys)
        platform::writeSetting(modernSection, key, choices.*choice ? "on" : "off");
}

} // namespace kestrim
