/*
 * Nested objects form a stack on their thread, so they must be destroyed in reverse order of
 * creation.
 */
#include "platform/NonLinkPaths.h"

namespace kestrim::platform {
namespace {

thread_local NonLinkPaths* current = nullptr;

} // namespace

NonLinkPaths::NonLinkPaths() : outer_(current) { current = this; }

NonLinkPaths::~NonLinkPaths() { current = outer_; }

NonLinkPaths* NonLinkPaths::active() { return current; }

} // namespace kestrim::platform
