// ImGuiConvert: the two conversions every ImGui drawing needs, from the renderer's glm values to
// ImGui's: a point and a colour.
// Depends on: Dear ImGui, glm.
#pragma once

#include <imgui.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace depot {

inline ImVec2 Im(glm::vec2 point) {
    return ImVec2(point.x, point.y);
}

inline ImU32 Color(glm::vec4 color) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.x, color.y, color.z, color.w));
}

}  // namespace depot
