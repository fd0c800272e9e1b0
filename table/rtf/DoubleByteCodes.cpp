#include "table/rtf/DoubleByteCodes.h"

#include <cstddef>

namespace quorvel {

namespace {

struct Range {
    unsigned char first;
    unsigned char last;
};

struct Shape {
    unsigned codePage;
    Range leads[3];
    Range trails[3];
};

// Ranges past the first that a shape has fewer of are empty ({1, 0}).
constexpr Shape Shapes[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}, {1, 0}}, {{0x40, 0x7E}, {0x80, 0xFC}, {1, 0}}},
    {936, {{0x81, 0xFE}, {1, 0}, {1, 0}}, {{0x40, 0x7E}, {0x80, 0xFE}, {1, 0}}},
    {949, {{0x81, 0xFE}, {1, 0}, {1, 0}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}},
    {950, {{0x81, 0xFE}, {1, 0}, {1, 0}}, {{0x40, 0x7E}, {0xA1, 0xFE}, {1, 0}}},
    {1361, {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, {{0x31, 0x7E}, {0x81, 0xFE}, {1, 0}}},
};

const Shape* shapeOf(unsigned codePage) {
    for (const Shape& shape : Shapes) {
        if (shape.codePage == codePage) {
            return &shape;
        }
    }
    return nullptr;
}

bool inRanges(const Range (&ranges)[3], unsigned char byte) {
    for (const Range& range : ranges) {
        if (byte >= range.first && byte <= range.last) {
            return true;
        }
    }
    return false;
}

// A block of user-defined codes: the leads first to last, each followed by the trails of
// the block (in order, low to high, the second range after the first), numbered on from
// the private-use character of the first. A first lead may begin later in its row.
struct UserBlock {
    unsigned codePage;
    unsigned char firstLead;
    unsigned char lastLead;
    Range trails[2];
    unsigned char firstRowStart; // the first trail of the first lead's row
    char32_t first;
};

constexpr UserBlock UserBlocks[] = {
    {932, 0xF0, 0xF9, {{0x40, 0x7E}, {0x80, 0xFC}}, 0x40, 0xE000},
    {936, 0xAA, 0xAF, {{0xA1, 0xFE}, {1, 0}}, 0xA1, 0xE000},
    {936, 0xF8, 0xFE, {{0xA1, 0xFE}, {1, 0}}, 0xA1, 0xE234},
    {936, 0xA1, 0xA7, {{0x40, 0x7E}, {0x80, 0xA0}}, 0x40, 0xE4C6},
    {949, 0xC9, 0xC9, {{0xA1, 0xFE}, {1, 0}}, 0xA1, 0xE000},
    {949, 0xFE, 0xFE, {{0xA1, 0xFE}, {1, 0}}, 0xA1, 0xE05E},
    {950, 0xFA, 0xFE, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0x40, 0xE000},
    {950, 0x8E, 0xA0, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0x40, 0xE311},
    {950, 0x81, 0x8D, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0x40, 0xEEB8},
    {950, 0xC6, 0xC8, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0xA1, 0xF6B1},
};

// The place of trail in a row of the block, or -1.
int trailIndex(const UserBlock& block, unsigned char trail) {
    int index = 0;
    for (const Range& range : block.trails) {
        if (range.first > range.last) {
            break;
        }
        if (trail >= range.first && trail <= range.last) {
            return index + (trail - range.first);
        }
        index += range.last - range.first + 1;
    }
    return -1;
}

} // namespace

bool DoubleByteCodes::isLead(unsigned codePage, unsigned char byte) {
    const Shape* shape = shapeOf(codePage);
    return shape != nullptr && inRanges(shape->leads, byte);
}

bool DoubleByteCodes::isTrail(unsigned codePage, unsigned char byte) {
    if (const Shape* shape = shapeOf(codePage)) {
        return inRanges(shape->trails, byte);
    }
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

char32_t DoubleByteCodes::userDefined(unsigned codePage, unsigned char lead, unsigned char trail) {
    for (const UserBlock& block : UserBlocks) {
        if (block.codePage != codePage || lead < block.firstLead || lead > block.lastLead) {
            continue;
        }
        const int index = trailIndex(block, trail);
        const int skipped = trailIndex(block, block.firstRowStart);
        if (index < 0 || (lead == block.firstLead && index < skipped)) {
            return 0;
        }
        const int perRow =
            trailIndex(block, block.trails[1].first > block.trails[1].last ? block.trails[0].last
                                                                           : block.trails[1].last) +
            1;
        const int at = (lead - block.firstLead) * perRow + index - skipped;
        return block.first + static_cast<char32_t>(at);
    }
    return 0;
}

} // namespace quorvel
