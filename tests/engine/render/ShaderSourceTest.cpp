/*
 * Writes each shader's source to a file in the test's temporary folder and runs glslangValidator
 * on it, for each program, dialect and stage. A second test checks the opening lines of the
 * sources by text alone, so it also runs where the validator is not installed.
 */
#include "engine/render/gl/ShaderSources.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace engine::gl {
namespace {

// Asks the shell whether the command can be found and discards the output; an exit status of zero
// means it can.
bool HaveValidator() {
    return std::system("command -v glslangValidator >/dev/null 2>&1") == 0;
}

// Every shader compiles as desktop GLSL 3.30 and as GLSL ES 3.00 (phones), checked by the
// reference compiler without a graphics device.
TEST(ShaderSources, CompileForDesktopsAndPhones) {
    if (!HaveValidator())
        GTEST_SKIP() << "glslangValidator (Debian package glslang-tools) is not installed";
    const auto dir = std::filesystem::path(::testing::TempDir()) / "shaders";
    std::filesystem::create_directories(dir);
    for (ShaderProgram program : AllShaderPrograms)
        for (ShaderDialect dialect : {ShaderDialect::Desktop, ShaderDialect::Es})
            for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
                // The validator picks the shader stage from the extension, so .vert and .frag are
                // needed. The "-es" part keeps the two dialects from overwriting each other.
                const auto file =
                    dir / (std::string(ToString(program)) + (dialect == ShaderDialect::Es ? "-es" : "") +
                           (stage == ShaderStage::Vertex ? ".vert" : ".frag"));
                const std::string source = ShaderSource(program, stage, dialect);
                std::FILE* out = std::fopen(file.string().c_str(), "w");
                ASSERT_NE(out, nullptr) << file;
                std::fwrite(source.data(), 1, source.size(), out);
                // Closing flushes the text to disk, which must happen before the other process
                // reads it.
                std::fclose(out);
                // The compiler's messages go to the test's output.
                const int status = std::system(("glslangValidator " + file.string()).c_str());
                EXPECT_EQ(status, 0) << file;
            }
}

TEST(ShaderSources, StartWithTheVersionOfTheirDialect) {
    for (ShaderProgram program : AllShaderPrograms) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the source begins with this line.
        EXPECT_EQ(ShaderSource(program, ShaderStage::Vertex, ShaderDialect::Desktop)
                      .rfind("#version 330 core\n", 0),
                  0u);
        // The fragment stage is used here because GLSL ES gives it no default precision for
        // floats.
        const std::string es = ShaderSource(program, ShaderStage::Fragment, ShaderDialect::Es);
        EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
        EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    }
}

} // namespace
} // namespace engine::gl
