#pragma once
#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kestrim {

// A text that never changes once made, whose copies share one string instead of each holding
// its own: a site's rows name their page, and its list names a file, thousands of times over.
// Copies may be made and dropped on any thread.
//
// One pointer wide, to a block that counts its holders beside the text: a row holds two of these,
// and a site may have hundreds of thousands of rows.
class SharedText {
  public:
    SharedText() = default;
    SharedText(std::string text) : block_(text.empty() ? nullptr : new Block{std::move(text)}) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    SharedText(const SharedText& other) noexcept : block_(other.block_) { hold(); }
    SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText(other).swap(*this);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        SharedText(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedText() { release(); }

    const std::string& str() const { return block_ ? block_->text : noText(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    bool empty() const { return !block_; }
    std::size_t size() const { return str().size(); }

    // Compares with anything else that reads as a text: a string, a view, a literal.
    template <typename Text, typename = std::enable_if_t<std::is_convertible_v<const Text&, std::string_view>>>
    friend bool operator==(const SharedText& a, const Text& b) {
        return std::string_view(a.str()) == std::string_view(b);
    }
    // Copies of one text are equal without reading it: the window compares every list line with
    // the one it shows at each refresh, and those are nearly always copies.
    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.block_ == b.block_ || a.str() == b.str();
    }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

  private:
    struct Block {
        explicit Block(std::string t) : text(std::move(t)) {}
        const std::string text;
        std::atomic<std::size_t> holders{1};
    };

    void swap(SharedText& other) noexcept { std::swap(block_, other.block_); }
    void hold() const noexcept {
        if (block_)
            block_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    // The last holder's release sees every other holder's reads finished before it deletes.
    void release() noexcept {
        if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete block_;
    }
    static const std::string& noText() {
        static const std::string none;
        return none;
    }

    Block* block_ = nullptr;
};

} // namespace kestrim
