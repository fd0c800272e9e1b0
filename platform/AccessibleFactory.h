#pragma once

namespace quorvel::platform {

// Hands the toolkit the accessible interfaces of this layer's own widgets, which it
// cannot know: the string grid as a table of cells, its in-place editor as the current
// cell's text, and the JPEG picture as a picture. Called once as the program starts
// (startUp), before any of them is made; nothing is made until a screen reader asks.
void installAccessibleFactory();

} // namespace quorvel::platform
