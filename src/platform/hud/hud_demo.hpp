#pragma once
// A HUD that shows every element kind, for screenshots and layout tests: the
// cash label "$1.25K" with a money icon, a coin counter, the tutorial
// progress bar, a settings button, a special-order card with a radial timer
// and rich text, an upgrade card with an enabled and a greyed-out button and a
// music slider, a tutorial line, and the joystick held a little up and right.

namespace freshstand {

class Canvas;
class Hud;

// Builds the demo canvas "HudDemo" in the hud's world (the active scene) and
// presses the stick for the current screen size of the hud. Returns the canvas.
Canvas& BuildHudDemo(Hud& hud);

}  // namespace freshstand
