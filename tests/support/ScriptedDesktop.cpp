/*
 * Stands in for the user and the screen: calls are appended to public vectors for the test to read
 * afterwards. Questions and open-file dialogs take their answers from the front of queues that the
 * test fills beforehand.
 */
#include "tests/support/ScriptedDesktop.h"

#include <new>

namespace kestrim::test {

void ScriptedDesktop::messageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    // Throws before the push_back, so the box that fails is not among the recorded messages.
    if (!outOfMemoryAtCaption.empty() && caption == outOfMemoryAtCaption)
        throw std::bad_alloc();
    messages.push_back(RecordedMessage{std::string(text), std::string(caption), icon});
}

bool ScriptedDesktop::askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) {
    questions.push_back(RecordedMessage{std::string(text), std::string(caption), icon});
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void ScriptedDesktop::setWaitCursor(bool wait) {
    waitCursor = wait;
    if (wait)
        ++hourglassCount;
}

std::optional<std::string> ScriptedDesktop::chooseOpenFile(const OpenFileRequest& request) {
    openFileRequests.push_back(request);
    if (openFileAnswers.empty())
        return std::nullopt;
    auto answer = openFileAnswers.front();
    openFileAnswers.pop_front();
    return answer;
}

void ScriptedDesktop::showProgress(const RunProgress& progress) {
    progressShown.push_back(progress);
    // The report is already stored, so size() is its number: with outOfMemoryAtProgress = 2 the
    // second report throws, stays recorded and does not reach duringProgress.
    if (outOfMemoryAtProgress != 0 && progressShown.size() == outOfMemoryAtProgress)
        throw std::bad_alloc();
    if (duringProgress)
        duringProgress(progress);
}

std::vector<std::string> ScriptedDesktop::captions() const {
    std::vector<std::string> out;
    for (const auto& m : messages)
        out.push_back(m.caption);
    return out;
}

} // namespace kestrim::test
