// The check mark of a ticked check box, drawn quickly; one implementation per
// platform.
#pragma once

// Call it once, before the first check box is made. GTK's default theme
// draws the mark of a ticked box from a picture that it renders anew for
// every box whose style it works out (an SVG file parsed each time): a
// millisecond a box, seven boxes a trigger. Its own picture of the same
// mark, at the size it is drawn, is recoloured instead; a screen scaled up
// keeps the SVG, which stays sharp there, and another theme is left as it is.
void DrawCheckMarksQuickly();
