#pragma once
// The platform service of kind T the program uses (ads, share sheet, remote
// configuration, push messages, social SDK): the desktop's own, made on
// first use, or a stand-in a test installs. The engine's owner holds it; a
// test's reset keeps it, shutdown drops it.
#include <memory>

#include "engine/core/Engine.hpp"

namespace fr {

template <typename T>
std::unique_ptr<T>& installed() {
    return Engine::kept<std::unique_ptr<T>>();
}

}  // namespace fr
