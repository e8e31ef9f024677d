/*
 * Numbers the orientations and gives each a bit at that position, so a set of them fits one
 * unsigned and is tested with a bitwise and.
 */
#pragma once
// Interface orientations in the platform's numbering (portrait = 1) and their masks (1 << value).

namespace platform {

enum class Orientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};

enum OrientationMask : unsigned {
    OrientationMaskPortrait = 1u << 1,
    OrientationMaskPortraitUpsideDown = 1u << 2,
    OrientationMaskLandscapeRight = 1u << 3,
    OrientationMaskLandscapeLeft = 1u << 4,
    OrientationMaskLandscape = OrientationMaskLandscapeLeft | OrientationMaskLandscapeRight,
    // 2 + 4 + 8 + 16 = 30.
    OrientationMaskAll =
        OrientationMaskPortrait | OrientationMaskPortraitUpsideDown | OrientationMaskLandscape,
    OrientationMaskAllButUpsideDown = OrientationMaskPortrait | OrientationMaskLandscape,
};

// LandscapeLeft (4) gives 16; Unknown gives 1, a bit that none of the masks above contains.
inline unsigned maskOf(Orientation o) {
    return 1u << static_cast<unsigned>(o);
}
inline bool isLandscape(Orientation o) {
    return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
}

} // namespace platform
