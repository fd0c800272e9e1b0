#pragma once

namespace quorvel::platform {

// Hands the toolkit the accessible interfaces of the string grid, which it cannot know: the
// grid as a table of cells and its in-place editor as the current cell's text. Called once
// as the program starts (startUp), beside installAccessibleFactory; nothing is made until a
// screen reader asks.
void installGridAccessibleFactory();

} // namespace quorvel::platform
