// Reads a transmission back from the colour swaps a light sensor saw, the
// way the timer reads it. Needs no display, so the screen tests, the
// transmission benchmark and the display-free unit tests share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "programmer/transmission_schedule.h"

struct SensedSwap {
    // The first sample that showed the new phase.
    std::chrono::steady_clock::time_point when;
    bool inverted;  // the phase the panel swapped to
    // The last sample that still showed the old phase: the swap happened
    // between the two.
    std::chrono::steady_clock::time_point lastBefore;
};

// One cell as the sensor saw it, with the length it was meant to have.
struct SensedCell {
    double ms;
    uint32_t nominalMs;
    // How far the true length may lie from ms, from the sampling alone.
    double uncertaintyMs;
};

// A cell is a 1 when it lasts 75 ms or more, halfway between the nominal
// 50 and 100 ms.
constexpr double kOneThresholdMs = 75.0;

// The bytes sent, from the swaps of one transmission that began idle: ten
// swaps a byte, the first to the inverted phase, every start cell and every
// gap between bytes short. Nothing when the swaps do not read as whole
// bytes.
std::optional<std::vector<uint8_t>> DecodeBytes(const std::vector<SensedSwap>& swaps);

// Every cell between the first and the last swap with its nominal length,
// told the same way: start cells, bits and the gaps between bytes.
std::vector<SensedCell> MeasureCells(const std::vector<SensedSwap>& swaps);

// The swaps an exact sensor would see of these cells, every hold stretched
// by the factor; the countdown and first gap end at the zero time point.
std::vector<SensedSwap> IdealSwaps(const std::vector<TransmissionCell>& cells,
                                   double stretch = 1.0);

// What a real screen would show of these swaps: a screen shows a new picture
// only when it scans out a frame, at phaseMs + k * periodMs from the zero
// time point, so each swap appears at the first such moment at or after it
// was drawn; a frame the compositor skips (each with the probability given,
// drawn from the generator) shows nothing new, and its swaps wait for the
// next. A swap drawn after a later one would appear never comes first.
std::vector<SensedSwap> ScanOut(const std::vector<SensedSwap>& swaps, double periodMs,
                                double phaseMs, double skipProbability, std::mt19937& random);
