#pragma once

#include "engine/render/PixelBuffer.h"

#include <filesystem>
#include <string>

namespace engine {

// Writes `pixels` as an 8-bit RGBA PNG (top row first, as image viewers expect); false with
// `error` naming the file and the reason.
bool WritePng(const std::filesystem::path& file, const PixelBuffer& pixels, std::string& error);
// Reads an 8-bit PNG of any colour type into RGBA rows from the bottom up; false with `error`.
bool ReadPng(const std::filesystem::path& file, PixelBuffer& out, std::string& error);

} // namespace engine
