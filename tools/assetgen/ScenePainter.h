#pragma once
// Paints a level's scene from the layer list of its art recipe.

#include <cairo.h>
#include <nlohmann/json.hpp>

namespace assetgen {

void paintScene(cairo_t* cr, int width, int height, const nlohmann::json& layers, unsigned seed);

} // namespace assetgen
