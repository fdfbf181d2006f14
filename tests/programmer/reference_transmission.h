// What the reference transmitters (reference_transmitter.cpp on Xlib,
// reference_transmitter_windows.cpp on Win32 GDI) share, free of any
// display: their command line and their lines in and out, and the timing
// of the swaps. Each draws its panel by its own window system's means.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "programmer/transmission_schedule.h"

// The panel a reference transmitter is told to show: the screen area and
// the cells of the image.
struct ReferencePanel {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<TransmissionCell> cells;
};

// ReadReferenceCommandLine: the panel from "X Y WIDTH HEIGHT HEX_IMAGE";
// without it, the exit code in *exitCode: 2 (usage, printed) or 1 (an area
// too small for the two halves).
std::optional<ReferencePanel> ReadReferenceCommandLine(int argc, char** argv, int* exitCode);

// SendReferenceCells, once the idle phase is on the screen: writes "shown",
// waits for a line on the input, then sends the cells through swap (which
// shows one phase and hands it to the window system), every swap at an
// absolute deadline at the editor's worker's priority; writes
// "late SWAPS_LATE LATEST_MS SWAPS" and waits for the next line or the end of
// the input. False when the input ended before the start.
bool SendReferenceCells(const std::vector<TransmissionCell>& cells,
                        const std::function<void(bool inverted)>& swap);
