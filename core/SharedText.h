#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestrim {

// A text that never changes once made, whose copies share one string instead of each holding
// its own: a site's rows name their page, and its list names a file, thousands of times over.
// Copies may be made and dropped on any thread.
class SharedText {
  public:
    SharedText() = default;
    SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : noText(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    bool empty() const { return !text_; }

    // Compares with anything else that reads as a text: a string, a view, a literal.
    template <typename Text, typename = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view>>>
    friend bool operator==(const SharedText& a, const Text& b) {
        return std::string_view(a.str()) == std::string_view(b);
    }
    // Copies of one text are equal without reading it: the window compares every list line with
    // the one it shows at each refresh, and those are nearly always copies.
    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.text_ == b.text_ || a.str() == b.str();
    }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

  private:
    static const std::string& noText() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> text_;
};

} // namespace kestrim
