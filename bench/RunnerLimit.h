// Plain C++ lower bound of the runner + item-chain contact workload of
// peer-runner-model.md, written as directly as possible.
// Single thread, float arrays (chain x and smoothing factors; static boxes as
// 4-float records copied into grid order), every buffer sized at setup (no
// allocation per frame), statics bucketed once into a uniform grid (2 m cells)
// along the track axis.
//
// Model (x across the track, y = the 3D z along the track, height ignored), frame
// f = 0 .. F-1, dt = 1/60, t = f dt, state updated then tested each frame:
//   runner   x = 3 sin(1.3 t), z = 10 t
//   chain    N boxes 1x1; item 0: x = runner x; item i >= 1 (starts at x = 0):
//            x += (runner x - x) * clamp((10/i + 1) dt, 0, 1); y = runner z + 2 + 4 i
//   track    N static 1x1 boxes at (-2 + 2 (k mod 3), 50 + 4 k)
//   gates    N/10 static 4x1 boxes at (0, 52 + 40 g)
// Enter: a (chain box, static box) pair that strictly overlaps this frame and did
// not the frame before (touching is not overlap). Every 6th frame z is a whole
// number and chain boxes exactly touch track boxes, so z is computed as
// (10 f) / 60 in float, one rounding, exact at those frames.
//
// The grid is generic (any static boxes, any heights; a pair is tested only in
// the first cell both boxes share, so it is never counted twice); it does not
// use the regular spacing of the track. Each chain item keeps the ids of the
// statics it overlapped last frame (a few slots) to tell enters.
//
// The simulation of runner_limit.cpp, the lower bound that the peer engines are measured against, kept
// here as it is (only its main is left out) so that runner_limit_compare can run it beside our model.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace runner_limit {

constexpr int kSlots = 4;  // overlapping statics remembered per chain item (checked)

struct Box {
    float xlo, xhi, ylo, yhi;
};

struct Sim {
    int n = 0, nStatic = 0;
    // chain
    std::vector<float> cx, alpha;
    std::vector<int32_t> prevIds, prevCnt;  // n*kSlots, n
    // statics
    std::vector<Box> sbox;
    // grid along y: cell c covers [y0 + c*cell, y0 + (c+1)*cell). CSR: the boxes of
    // cell c are cellBox[cellStart[c] .. cellStart[c+1]), copied in so that a cell is
    // one contiguous run; cellId[j] = static id, negative (~id) where cell c is not
    // the static's first cell (a pair is taken only in the first cell both share).
    float y0 = 0, cell = 2.0f, invCell = 0.5f;
    int nCells = 0;
    std::vector<int32_t> cellStart, cellId;
    std::vector<Box> cellBox;

    long long enters = 0;

    int cellOf(float y) const {  // setup only
        int c = int(std::floor((y - y0) * invCell));
        return std::min(std::max(c, 0), nCells - 1);
    }

    void setup(int n_) {
        n = n_;
        const int nGate = n / 10;
        nStatic = n + nGate;
        sbox.resize(nStatic);
        auto put = [&](int s, float x, float y, float hx, float hy) { sbox[s] = {x - hx, x + hx, y - hy, y + hy}; };
        for (int k = 0; k < n; ++k) put(k, float(-2 + 2 * (k % 3)), float(50 + 4 * k), 0.5f, 0.5f);
        for (int g = 0; g < nGate; ++g) put(n + g, 0.0f, float(52 + 40 * g), 2.0f, 0.5f);

        // grid over the statics' y range
        float ymin = sbox[0].ylo, ymax = sbox[0].yhi;
        for (const Box& b : sbox) {
            ymin = std::min(ymin, b.ylo);
            ymax = std::max(ymax, b.yhi);
        }
        y0 = ymin;
        nCells = int((ymax - ymin) * invCell) + 1;
        cellStart.assign(nCells + 1, 0);
        for (const Box& b : sbox)
            for (int c = cellOf(b.ylo), e = cellOf(b.yhi); c <= e; ++c) ++cellStart[c + 1];
        for (int c = 0; c < nCells; ++c) cellStart[c + 1] += cellStart[c];
        cellId.resize(cellStart[nCells]);
        cellBox.resize(cellStart[nCells]);
        std::vector<int32_t> fill(cellStart.begin(), cellStart.end() - 1);
        for (int s = 0; s < nStatic; ++s) {
            const int c0 = cellOf(sbox[s].ylo), c1 = cellOf(sbox[s].yhi);
            for (int c = c0; c <= c1; ++c) {
                cellId[fill[c]] = c == c0 ? s : ~s;
                cellBox[fill[c]++] = sbox[s];
            }
        }

        cx.assign(n, 0.0f);
        alpha.resize(n);
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < n; ++i)
            alpha[i] = i == 0 ? 1.0f : std::min(std::max((10.0f / float(i) + 1.0f) * dt, 0.0f), 1.0f);
        prevIds.assign(size_t(n) * kSlots, -1);
        prevCnt.assign(n, 0);
    }

    void frame(int f) {
        const float t = float(f) / 60.0f;
        const float rx = 3.0f * std::sin(1.3f * t);
        const float rz = (10.0f * float(f)) / 60.0f;
        cx[0] = rx;
        for (int i = 1; i < n; ++i) cx[i] += (rx - cx[i]) * alpha[i];

        const float fCells = float(nCells);
        const int32_t* start = cellStart.data();
        const int32_t* ids = cellId.data();
        const Box* boxes = cellBox.data();
        long long e = 0;
        for (int i = 0; i < n; ++i) {
            const float y = rz + 2.0f + 4.0f * float(i);
            const float ylo = y - 0.5f, yhi = y + 0.5f;
            const float xlo = cx[i] - 0.5f, xhi = cx[i] + 0.5f;
            const float a = (ylo - y0) * invCell, b = (yhi - y0) * invCell;
            int32_t cur[kSlots];
            int cnt = 0;
            if (b >= 0.0f && a < fCells) {
                const int c0 = a > 0.0f ? int(a) : 0;
                const int c1 = b < fCells ? int(b) : nCells - 1;
                const int firstCellEnd = start[c0 + 1];
                for (int j = start[c0], je = start[c1 + 1]; j < je; ++j) {
                    const int32_t id = ids[j];
                    if (id < 0 && j >= firstCellEnd) continue;  // already met in an earlier cell
                    const Box& s = boxes[j];
                    if (ylo < s.yhi && s.ylo < yhi && xlo < s.xhi && s.xlo < xhi) {
                        if (cnt == kSlots) {
                            std::fprintf(stderr, "overlap slots full\n");
                            std::abort();
                        }
                        cur[cnt++] = id < 0 ? ~id : id;
                    }
                }
            }
            int32_t* prev = &prevIds[size_t(i) * kSlots];
            const int pc = prevCnt[i];
            for (int k = 0; k < cnt; ++k) {
                bool was = false;
                for (int m = 0; m < pc; ++m) was |= prev[m] == cur[k];
                e += !was;
            }
            for (int k = 0; k < cnt; ++k) prev[k] = cur[k];
            prevCnt[i] = cnt;
        }
        enters += e;
    }
};

}  // namespace runner_limit
