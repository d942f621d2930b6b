/*
 * Builds a linked shader program from two source strings and sets its uniforms by name. Build
 * compiles both stages and links them, returning null with a readable error at the first step that
 * fails. A successful program owns its OpenGL name until destruction, and the Set overloads find
 * uniform locations through a cache kept per program.
 */
#include "engine/render/gl/internal/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine::gl {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log. At least one
    // zeroed char is kept, so the result is then an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which OpenGL does not use as a shader name, and writes error only in that
// case. The failed shader is deleted here, so the caller has nothing to release.
GLuint Compile(GLenum stage, const std::string& source, const std::string& label, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = label + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const std::string& label, const std::string& vertex,
                                            const std::string& fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label, error);
    if (!vs)
        return nullptr;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label, error);
    if (!fs) {
        // The vertex shader did compile, so it has to be released when its partner fails.
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion; it goes away together with the program,
    // whether linking worked or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = label + " program does not link: " + ProgramLog(program);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

// Locations are fixed once a program is linked, so one query per name is enough. A name the
// program does not use is cached as -1, which the glUniform calls silently ignore.
GLint GlProgram::Location(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it == locations_.end())
        it = locations_.emplace(name, glGetUniformLocation(id_, name)).first;
    return it->second;
}

// The Set overloads write to the program in use, so Use has to come before them. This one also
// serves samplers, whose value is a texture unit number.
void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, const glm::vec2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
// glm stores matrices column by column, as OpenGL expects, so no transpose is asked for here or in
// the mat4 overload.
void GlProgram::Set(const char* name, const glm::mat3& value) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace engine::gl
