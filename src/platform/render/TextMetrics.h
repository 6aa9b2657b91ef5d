// How much room a line of interface text takes, without a window or GL: the
// same font and the same advance and kerning rules the renderer lays text out
// with, so layout (wrapping, panels that fit their text, layout checks) works
// headless too. Without the font an even estimate stands in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ts::render {

/// Pen advance of the widest line of `utf8` at `sizePx`.
float MeasureUiText(std::string_view utf8, float sizePx);
/// Distance between baselines at `sizePx`.
float UiLineSkip(float sizePx);
/// Breaks `utf8` into lines no wider than `maxWidth` at `sizePx`, at spaces
/// (a word wider than the line stands alone on its line). Existing line breaks stay.
std::vector<std::string> WrapUiText(std::string_view utf8, float sizePx, float maxWidth);
/// The same lines joined by '\n' into `out` (its room is reused, so laying out
/// a changing label allocates nothing once warm); returns the line count.
int WrapUiTextInto(std::string_view utf8, float sizePx, float maxWidth, std::string& out);

}  // namespace ts::render
