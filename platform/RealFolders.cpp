/*
 * Live objects on a thread form a chain through outer_, so nested ones must end in reverse order.
 */
#include "platform/RealFolders.h"

namespace kestrim::platform {
namespace {

thread_local RealFolders* current = nullptr;

} // namespace

RealFolders::RealFolders() : outer_(current) { current = this; }

RealFolders::~RealFolders() { current = outer_; }

RealFolders* RealFolders::active() { return current; }

} // namespace kestrim::platform
