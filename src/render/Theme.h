// Theme: how the window's pictures look, in one place: the HUD's colours, sizes and spacings,
// the test ads' overlay, the colours of what the renderer adds to the scene (outlines, belts,
// wheel hubs, feedback), and the scene's light and shadows. HUD sizes are reference pixels of the
// 1080 x 1920 portrait screen unless a comment says otherwise; a share is of the side of the shape
// it belongs to. The shapes of the HUD's little pictures (an icon's strokes, an arrow's outline)
// stay with the code that draws them.
// Depends on: glm.
//
// Sections: HUD shapes and text, HUD controls, coins and the joystick, notices, test ads, scene
// colours, light, shadows.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace depot::theme {

// ---- HUD shapes and text ----------------------------------------------------------------------
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kCornerRounding = 28.0f;                  // of panels, bars and square buttons
constexpr glm::vec4 kDropShade{0.0f, 0.0f, 0.0f, 0.25f};  // under a shape; times its opacity
constexpr float kDropShadeOffset = 0.06f;                 // of the shape's side, downward
// A light text gets a dark outline, so that it reads over the bright floor.
constexpr glm::vec4 kTextOutline{0.05f, 0.07f, 0.15f, 0.8f};  // alpha times the text's
constexpr float kTextOutlineShare = 0.06f;                    // of the text's points
constexpr float kLightTextLuma = 0.5f;  // texts brighter than this are outlined

// ---- HUD controls -----------------------------------------------------------------------------
constexpr glm::vec4 kDisabledTint{0.55f, 0.55f, 0.55f, 0.75f};  // a button that is off
constexpr float kIconShare = 0.62f;  // of a button's height, the icon at its left
constexpr glm::vec4 kIconWhite{1.0f, 1.0f, 1.0f, 0.95f};
constexpr glm::vec4 kIconAccent{1.0f, 0.6f, 0.1f, 1.0f};
constexpr glm::vec4 kIconDisc{0.08f, 0.1f, 0.2f, 0.7f};  // behind a zone's icon
constexpr glm::vec4 kGearHole{0.1f, 0.14f, 0.28f, 1.0f};
constexpr float kRingThickness = 0.16f;                   // of a ring's diameter
constexpr glm::vec4 kRingTrack{1.0f, 1.0f, 1.0f, 0.25f};  // the empty part, times the ring's colour
constexpr glm::vec4 kSliderTrack{0.1f, 0.12f, 0.2f, 0.55f};
constexpr glm::vec4 kSliderFill{0.32f, 0.86f, 0.36f, 1.0f};
constexpr glm::vec4 kBadgeBlue{0.2f, 0.45f, 0.95f, 1.0f};
constexpr glm::vec4 kBadgeRing{1.0f, 1.0f, 1.0f, 0.95f};
constexpr float kBadgeRingShare = 0.92f;  // of the badge's radius
constexpr float kBadgeRingWidth = 0.1f;   // of the badge's radius
constexpr glm::vec4 kParcelTape{0.95f, 0.9f, 0.75f, 0.95f};
constexpr glm::vec4 kParcelEdge{0.0f, 0.0f, 0.0f, 0.35f};
constexpr float kParcelTopLight = 1.25f;  // the parcel's top face is this much brighter
constexpr glm::vec4 kArrowYellow{1.0f, 0.85f, 0.1f, 1.0f};
constexpr glm::vec4 kArrowEdge{0.35f, 0.2f, 0.0f, 0.9f};

// ---- Coins and the joystick -------------------------------------------------------------------
constexpr glm::vec4 kCoinGold{1.0f, 0.78f, 0.12f, 1.0f};
constexpr glm::vec4 kCoinRim{0.85f, 0.55f, 0.05f, 1.0f};
constexpr float kCoinRimShare = 0.78f;      // of a coin picture's radius
constexpr float kCoinRimWidth = 0.1f;       // of a coin picture's radius
constexpr float kFlyingCoinRadius = 22.0f;  // a coin flying to the wallet, at its start
constexpr float kFlyingCoinShrink = 0.4f;   // of its radius, lost by the end of the flight
constexpr float kFlyingCoinRimShare = 0.72f;
constexpr float kFlyingCoinRimWidth = 0.18f;  // of the starting radius
constexpr glm::vec4 kJoystickBase{0.1f, 0.12f, 0.2f, 0.22f};
constexpr glm::vec4 kJoystickRim{1.0f, 1.0f, 1.0f, 0.75f};
constexpr float kJoystickRimWidth = 0.06f;  // of the joystick's radius
constexpr glm::vec4 kJoystickKnob{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 kJoystickKnobRim{0.2f, 0.3f, 0.5f, 0.5f};
constexpr float kJoystickKnobShare = 0.42f;    // of the joystick's radius
constexpr float kJoystickKnobRimWidth = 2.0f;  // window points

// ---- Notices ----------------------------------------------------------------------------------
constexpr glm::vec4 kNoticeBox{0.08f, 0.1f, 0.2f, 0.85f};
constexpr float kNoticeMargin = 0.06f;  // of the canvas's width, at each side
constexpr float kNoticeTop = 420.0f;    // from the canvas's top to the box's bottom
constexpr float kNoticeHeight = 150.0f;
constexpr float kNoticePoints = 34.0f;
constexpr float kNoticeTextShare = 0.94f;  // of the box's width, the widest line

// ---- Test ads ---------------------------------------------------------------------------------
constexpr glm::vec4 kAdViewFill{0.93f, 0.93f, 0.95f, 0.96f};  // a banner or an MREC
constexpr glm::vec4 kAdViewEdge{0.45f, 0.45f, 0.5f, 1.0f};
constexpr float kAdViewEdgeWidth = 3.0f;
constexpr glm::vec4 kAdViewText{0.25f, 0.25f, 0.3f, 1.0f};
constexpr float kAdViewPoints = 40.0f;
constexpr float kAdTextShare = 0.9f;  // of the view's or the screen's width, the widest line
constexpr glm::vec4 kAdBackdrop{0.07f, 0.08f, 0.14f, 0.97f};  // behind a full-screen ad
// The full-screen ad's lines, from the screen's centre (up is negative) and at their sizes.
constexpr glm::vec4 kAdTitle{1.0f, 0.8f, 0.2f, 1.0f};
constexpr float kAdTitleY = -260.0f;
constexpr float kAdTitlePoints = 110.0f;
constexpr glm::vec4 kAdDescription{1.0f, 1.0f, 1.0f, 0.9f};
constexpr float kAdDescriptionY = -80.0f;
constexpr float kAdDescriptionPoints = 44.0f;
constexpr float kAdCountdownY = 110.0f;
constexpr float kAdCountdownPoints = 64.0f;
constexpr glm::vec4 kAdReward{0.5f, 1.0f, 0.55f, 1.0f};
constexpr float kAdRewardY = 210.0f;
constexpr float kAdRewardPoints = 40.0f;
constexpr float kAdCloseSize = 110.0f;  // the close button, in the bottom right corner
constexpr float kAdCloseMargin = 40.0f;
constexpr glm::vec4 kAdCloseDisc{1.0f, 1.0f, 1.0f, 0.18f};
constexpr float kAdCloseArm = 0.45f;     // of the button's radius, each arm of its cross
constexpr float kAdCloseStroke = 0.12f;  // of the button's radius

// ---- Scene colours ----------------------------------------------------------------------------
constexpr glm::vec3 kSky{0.56f, 0.80f, 0.95f};  // behind a scene whose camera names none
constexpr glm::vec4 kOutline{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kBeltSlat{0.42f, 0.42f, 0.46f, 1.0f};
constexpr glm::vec4 kWheelHub{0.75f, 0.76f, 0.8f, 1.0f};
constexpr glm::vec4 kStepBurst{0.35f, 0.9f, 1.0f, 1.0f};  // a station step bought, a hire
constexpr glm::vec4 kLevelUpBurst{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kLevelUpRing{1.0f, 0.9f, 0.4f, 1.0f};  // its opacity fades

// ---- Light ------------------------------------------------------------------------------------
// A warm key light from above and the left that casts the shadows, a cool fill from the camera's
// side that keeps the shadowed faces blue rather than black, a sky-and-ground ambient so colours
// stay bright, and a soft rim where a surface turns away from the eye, so that objects stand out
// from the floor. The key light shines from the left and a little behind the depot, so shadows
// fall to the right and toward the camera, where they are seen.
constexpr glm::vec3 kToKeyLight{-0.45f, 1.0f, 0.25f};  // not unit length
constexpr glm::vec3 kKeyLight{0.66f, 0.56f, 0.42f};
constexpr glm::vec3 kToFillLight{0.5f, 0.35f, -0.8f};  // not unit length
constexpr glm::vec3 kFillLight{0.12f, 0.16f, 0.24f};
constexpr glm::vec3 kSkyAmbient{0.47f, 0.52f, 0.60f};
constexpr glm::vec3 kGroundAmbient{0.36f, 0.34f, 0.33f};
constexpr glm::vec3 kRimLight{0.2f, 0.21f, 0.24f};
constexpr float kRimSharpness = 3.0f;  // the power of how far a surface has turned away

// ---- Shadows ----------------------------------------------------------------------------------
constexpr float kShadowNormalOffset = 1.5f;  // texels: receivers look up their shadow this far out
constexpr float kShadowSlopeBias = 1.5f;     // the casters' polygon offset, against acne
constexpr float kShadowUnitBias = 3.0f;

}  // namespace depot::theme
