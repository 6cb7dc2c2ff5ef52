#pragma once
// The print engine program, carried byte for byte in the executable's read-only data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine_image_size.h"

namespace vantrel::printing {

inline constexpr std::size_t ENGINE_IMAGE_SIZE = VANTREL_ENGINE_IMAGE_SIZE;

}  // namespace vantrel::printing

extern "C" const std::uint8_t vantrel_engine_image[vantrel::printing::ENGINE_IMAGE_SIZE];

namespace vantrel::printing {

inline constexpr std::span<const std::uint8_t, ENGINE_IMAGE_SIZE> ENGINE_IMAGE{vantrel_engine_image};

}  // namespace vantrel::printing
