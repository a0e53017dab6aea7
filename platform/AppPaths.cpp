/*
 * Keeps the one mutable AppPaths, created empty on first use.
 */
#include "platform/AppPaths.h"

namespace kestrim::platform {

AppPaths& appPaths() {
    static AppPaths paths;
    return paths;
}

} // namespace kestrim::platform
