/*
 * Defines the module's properties at their start-up values and the loaders that copy the data
 * grid's DV and phase columns into them. loadinfo fills row 0 of v with the DV values in row
 * order, collects the distinct phase texts into pbox and counts each phase's observations into
 * phasen. loadphases uses the phase and numphases that pass leaves to fill rows 1..numphases of v,
 * so it must run after loadinfo. loadvectors builds the DV–phase pairs in v1 and v2 and overwrites
 * the n and missing that loadinfo set.
 */
#include "core/module1.h"

#include "core/grid_model.h"
#include "core/number_text.h"

namespace Module1 {

std::string button;
bool confirmed = false;
std::string cps;
bool datasaved = false;
double errmean = 0;
double errstd = 0;
double intercept1 = 0;
double intercept2 = 0;
std::string message;
Integer missing = 0;
Integer mycolumn = 0;
Integer myrow = 0;
Integer n = 0;
Integer n1 = 0;
Integer n2 = 0;
Integer numphases = 0;
Integer nvalid = 0;
bool outputsaved = false;
bool phaseromved = false;
double progautocorr1 = 0;
double progautocorr2 = 0;
double simulag1 = 0;
double simulag2 = 0;
double slope1 = 0;
double slope2 = 0;

Vec<Integer, vectorbound> levelvector{};
Mat<double, vectorbound, vectorbound> myx{};
Vec<Integer, 201> phase{};
Vec<Integer, 201> phasen{};
Vec<std::string, 10> prefabvector{};
Vec<double, 300> prob{};
Vec<double, 300> rr{};
Vec<Integer, vectorbound> s1vector{};
Vec<Integer, vectorbound> s2vector{};
Vec<Integer, vectorbound> s3vector{};
Vec<Integer, vectorbound> s4vector{};
Vec<Integer, vectorbound> s5vector{};
Vec<double, 2> stx{};
Mat<double, vectorbound, vectorbound> v{};
Vec<double, vectorbound> v1{};
Vec<double, vectorbound> v2{};
Vec<double, vectorbound> vq{};
Vec<double, vectorbound> vr1{};
Vec<double, vectorbound> vr2{};
Mat<double, 2, vectorbound> vrank{};
Vec<double, vectorbound> vvq{};

std::vector<double> a;
std::vector<double> bb;
std::vector<std::string> pbox;

// Clearing alone keeps the capacity of a and bb, so shrink_to_fit follows each clear to let their
// storage go as well.
void reset() {
    button.clear();
    confirmed = false;
    cps.clear();
    datasaved = false;
    errmean = errstd = intercept1 = intercept2 = 0;
    message.clear();
    missing = mycolumn = myrow = n = n1 = n2 = numphases = nvalid = 0;
    outputsaved = false;
    phaseromved = false;
    progautocorr1 = progautocorr2 = simulag1 = simulag2 = slope1 = slope2 = 0;
    levelvector = {};
    myx = {};
    phase = {};
    phasen = {};
    prefabvector = {};
    prob = {};
    rr = {};
    s1vector = s2vector = s3vector = s4vector = s5vector = {};
    stx = {};
    v = {};
    v1 = v2 = vq = vr1 = vr2 = vvq = {};
    vrank = {};
    a.clear();
    a.shrink_to_fit();
    bb.clear();
    bb.shrink_to_fit();
    pbox.clear();
}

namespace {

const std::string& dvCell(const GridModel& grid, int row) {
    return grid.cell(row, GridModel::dvColumn);
}
const std::string& phaseCell(const GridModel& grid, int row) {
    return grid.cell(row, GridModel::phaseColumn);
}

// Zeroes the elements from first to the end. A negative first starts at element 0, and a first
// past the end zeroes nothing.
template <class Array>
void zeroFrom(Array& array, Integer first) {
    for (auto i = static_cast<std::size_t>(first < 0 ? 0 : first); i < array.size(); ++i) {
        array[i] = {};
    }
}

}  // namespace

// n ends as the last grid row with a DV value and nvalid as the number of such rows, so missing
// counts the empty DV cells above that row. For example, DV values in rows 1, 2 and 4 give n = 4,
// nvalid = 3 and missing = 1.
void loadinfo() {
    const GridModel& grid = dataGrid();
    n = 0;
    Integer count = 0;
    for (int r = 1; r <= maxrows; ++r) {
        const std::string& dv = dvCell(grid, r);
        if (!dv.empty()) {
            ++count;
            v[0][count] = val(dv);
            n = r;
        }
    }
    zeroFrom(v[0], count + 1);
    nvalid = count;
    missing = n - nvalid;

    pbox.clear();
    for (int r = 1; r <= maxrows; ++r) {
        const std::string& text = phaseCell(grid, r);
        if (text.empty()) {
            continue;
        }
        // pbox is searched linearly, so each text is kept once, in the order of the row where it
        // first appears.
        bool known = false;
        for (const std::string& seen : pbox) {
            if (seen == text) {
                known = true;
                break;
            }
        }
        if (!known) {
            pbox.push_back(text);
        }
    }
    numphases = static_cast<Integer>(pbox.size());

    phasen = {};
    // Element 0 counts all observations, matching row 0 of v.
    phasen[0] = nvalid;
    zeroFrom(phase, 1);
    for (Integer k = 1; k <= numphases; ++k) {
        phase[k] = toInteger(val(pbox[k - 1]));
        // A phase's rows are those whose phase cell is exactly its code's text; a row with an
        // empty DV cell is no observation.
        const std::string code = str(phase[k]);
        for (int r = 1; r <= maxrows; ++r) {
            if (phaseCell(grid, r) == code && !dvCell(grid, r).empty()) {
                ++phasen[k];
            }
        }
    }
}

void loadphases() {
    const GridModel& grid = dataGrid();
    for (Integer j = 1; j <= numphases; ++j) {
        const std::string code = str(phase[j]);
        Integer i = 0;
        for (int r = 1; r <= maxrows; ++r) {
            if (phaseCell(grid, r) == code && !dvCell(grid, r).empty()) {
                ++i;
                v[j][i] = val(dvCell(grid, r));
            }
        }
        zeroFrom(v[j], i + 1);
    }
    // Rows past numphases are cleared whole, so no phase left by an earlier load with more phases
    // stays readable.
    for (Integer j = numphases + 1; j <= vectorbound; ++j) {
        v[j] = {};
    }
}

// n counts the rows holding both a DV and a phase value, packed into v1 and v2 at the same index.
// A row with only one of the two is counted in missing and skipped, and a row with neither is
// ignored.
void loadvectors() {
    const GridModel& grid = dataGrid();
    missing = 0;
    n = 0;
    for (int r = 1; r <= maxrows; ++r) {
        const std::string& d = dvCell(grid, r);
        const std::string& p = phaseCell(grid, r);
        if (!d.empty() && !p.empty()) {
            ++n;
            v1[n] = val(d);
            v2[n] = val(p);
        } else if (!d.empty() || !p.empty()) {
            ++missing;
        }
    }
    zeroFrom(v1, n + 1);
    zeroFrom(v2, n + 1);
}

}  // namespace Module1
