// The heavy library headers nearly every source of the project reads, precompiled once per target
// (cmake/KxModules.cmake, kx_precompile).
#pragma once
#include <nlohmann/json.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
