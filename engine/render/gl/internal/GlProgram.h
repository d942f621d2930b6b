#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::gl {

// A linked shader program with its uniforms looked up by name once.
class GlProgram {
public:
    // Compiles and links; null with `error` holding the driver's log and `label`.
    static std::unique_ptr<GlProgram> Build(const std::string& label, const std::string& vertex,
                                            const std::string& fragment, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    // Uniforms the program does not use are ignored, as the driver does.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const glm::mat4& value);

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLint Location(const char* name);

    GLuint id_;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace engine::gl
