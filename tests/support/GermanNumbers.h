#pragma once

namespace kestrim::test {

// For its lifetime the C library reads and writes numbers as a German user's system does, with a
// decimal comma (LC_NUMERIC). When the system has no German locale, one is made with localedef in
// a temporary directory. available() is false when neither works.
class GermanNumbers {
public:
    GermanNumbers();
    ~GermanNumbers();
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

    bool available() const { return available_; }

private:
    bool available_ = false;
};

} // namespace kestrim::test
