#pragma once
#include <nlohmann/json.hpp>

namespace fr {
using Json = nlohmann::json;
}
