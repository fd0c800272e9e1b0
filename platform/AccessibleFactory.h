#pragma once

namespace quorvel::platform {

// Hands the toolkit the accessible interfaces it does not have of this layer's widgets: the
// JPEG picture as a picture, every line edit with its whole text, menu items with their keys
// in the accessibility bus's form (the grid's are installGridAccessibleFactory's). Called
// once as the program starts (startUp), before any of them is made; nothing is made until a
// screen reader asks.
void installAccessibleFactory();

} // namespace quorvel::platform
