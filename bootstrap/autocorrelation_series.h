#pragma once
// The two ways the bootstrapped autocorrelation analysis may change the series before it runs:
// each block replaced by the residuals of its own straight line, or the level difference of two
// phases taken out of the all-data series. Both reload the series store from the grid first.

#include <string>

namespace Module1 {

// Reloads the series store and replaces v(i, 1..phasen(i)), for every block i = 0..numphases, by
// the residuals of that block's least-squares line over the positions 1..N. Returns the residual
// listing: per block a heading frame, the block's name, "RESIDUALS:" and one residual a line.
std::string fitOLSmodel();

enum class LevelRemoval {
    removed,       // phase 2's level lowered to phase 1's in the all-data series
    notTwoPhases,  // any number of phases but 2: nothing changed
    emptyPhase,    // a phase without values has no mean: nothing changed
};

// Reloads the series store; with exactly two phases that both have values, lowers every all-data
// value whose grid row carries phase 2's code to (value - mean of phase 2) + mean of phase 1.
// Sets phaseromved to whether it removed.
LevelRemoval RemoveLevel();

}  // namespace Module1
