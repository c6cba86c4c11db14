#pragma once
// The computation module's shared state: every module property with its name, type and bounds,
// plus the loaders that refill the series store and pair store from the data grid.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Module1 {

using Integer = std::int64_t;

inline constexpr Integer maxrows = 199;      // observation rows of the grid
inline constexpr Integer vectorbound = 205;  // upper index of every series vector

// Arrays are indexed 0..Upper inclusive; element 0 exists but holds no series value.
template <class T, std::size_t Upper>
using Vec = std::array<T, Upper + 1>;
template <class T, std::size_t RowUpper, std::size_t ItemUpper>
using Mat = std::array<std::array<T, ItemUpper + 1>, RowUpper + 1>;

// Elements 1..count of a series vector as a 0-based span (count at most vectorbound).
inline std::span<const double> values(const Vec<double, vectorbound>& x, Integer count) {
    return {x.data() + 1, static_cast<std::size_t>(count)};
}
inline std::span<double> writableValues(Vec<double, vectorbound>& x, Integer count) {
    return {x.data() + 1, static_cast<std::size_t>(count)};
}

// Scalars.
extern std::string button;
extern bool confirmed;
extern std::string cps;
extern bool datasaved;
extern double errmean;
extern double errstd;
extern double intercept1;
extern double intercept2;
extern std::string message;
extern Integer missing;
extern Integer mycolumn;
extern Integer myrow;
extern Integer n;
extern Integer n1;
extern Integer n2;
extern Integer numphases;
extern Integer nvalid;
extern bool outputsaved;
extern bool phaseromved;
extern double progautocorr1;
extern double progautocorr2;
extern double simulag1;
extern double simulag2;
extern double slope1;
extern double slope2;

// Arrays at their fixed bounds.
extern Vec<Integer, vectorbound> levelvector;
extern Mat<double, vectorbound, vectorbound> myx;
extern Vec<Integer, 201> phase;
extern Vec<Integer, 201> phasen;
extern Vec<std::string, 10> prefabvector;
extern Vec<double, 300> prob;
extern Vec<double, 300> rr;
extern Vec<Integer, vectorbound> s1vector;
extern Vec<Integer, vectorbound> s2vector;
extern Vec<Integer, vectorbound> s3vector;
extern Vec<Integer, vectorbound> s4vector;
extern Vec<Integer, vectorbound> s5vector;
extern Vec<double, 2> stx;
extern Mat<double, vectorbound, vectorbound> v;
extern Vec<double, vectorbound> v1;
extern Vec<double, vectorbound> v2;
extern Vec<double, vectorbound> vq;
extern Vec<double, vectorbound> vr1;
extern Vec<double, vectorbound> vr2;
extern Mat<double, 2, vectorbound> vrank;
extern Vec<double, vectorbound> vvq;

// The bootstrap stores (bounds 0..100000 and 0..205 by 0..100000) would take some 165 MB, and no
// analysis needs them: both stay empty. The descriptives analysis sorts each block's values in a
// local array of 199 and keeps its bootstrap means in one vector per run, sized by the run's number
// of resamples and reused for every block.
extern std::vector<double> a;
extern std::vector<double> bb;

// The distinct phase-cell texts in order of first appearance; loadinfo's scratch list.
extern std::vector<std::string> pbox;

// Restores every property to its start-up value (0, false, "" and zeroed arrays).
void reset();

// Loaders: refill the series store (loadinfo, then loadphases) and the pair store (loadvectors)
// from the data grid. An empty DV cell is no observation; elements past what a load fills are
// zeroed so no analysis reads a value left by an earlier load.
void loadinfo();
void loadphases();
void loadvectors();

// Shared numeric routines.
double pearsonr();
void getranks(Integer k);
double quickautocorr(Integer p, Integer lag);
double spearmanFromRanks();

// What a text import could not put into the grid whole.
struct ImportLoss {
    // When a line past the grid's 199 rows holds a non-empty field in a handled column, how many
    // lines were left out (every line past the 199th); else 0.
    Integer linesLeftOut = 0;
    // How many fields were cut to fit a cell: at most 255 bytes, the longest cell a data file
    // holds.
    Integer fieldsCut = 0;

    bool operator==(const ImportLoss&) const = default;
};

// Text import into the grid's data columns; the columns it handles are replaced whole.
ImportLoss readtextdata(const std::string& text);
ImportLoss pastedvdata(const std::string& text);
ImportLoss pastephasedata(const std::string& text);

}  // namespace Module1
