#pragma once

#include <array>
#include <string>

namespace engine::gl {

// The renderer's shader programs. Each is written once in the common subset of GLSL 3.30
// core and GLSL ES 3.00, so the same text runs on desktops and phones.
enum class ShaderProgram {
    Lit,       // meshes: texture x colour, sun with shadows, hemisphere ambient, distance fog
    Shadow,    // meshes into the sun's depth map
    Sky,       // the sky gradient behind a camera's view
    Canvas,    // flat shapes and texts over the views
    Billboard, // soft round sprites facing the camera or stretched along their way, one instance each
    Copy,      // the finished frame onto the window, pixel for pixel
};

inline constexpr std::array<ShaderProgram, 6> AllShaderPrograms{
    ShaderProgram::Lit,    ShaderProgram::Shadow,    ShaderProgram::Sky,
    ShaderProgram::Canvas, ShaderProgram::Billboard, ShaderProgram::Copy};

enum class ShaderStage { Vertex, Fragment };
enum class ShaderDialect {
    Desktop, // #version 330 core
    Es,      // #version 300 es
};

const char* ToString(ShaderProgram program);
// The complete source of one stage, version line and precision included.
std::string ShaderSource(ShaderProgram program, ShaderStage stage, ShaderDialect dialect);

} // namespace engine::gl
