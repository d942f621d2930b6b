#pragma once

#include <epoxy/gl.h>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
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

    // Looked up by the name as given: a name longer than a short string would otherwise be
    // copied to the heap at every Set.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    GLuint id_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

} // namespace engine::gl
