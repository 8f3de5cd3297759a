#pragma once
// JPEG files written by hand for the bounds of a load: any frame (baseline or progressive, grey or
// Y, Cb, Cr, any sampling of the first component) and any number of scans. Every coefficient is 0,
// so the pixels are all mid grey (128), coded in the fewest bits the format allows: one bit a block
// for a DC scan, a few bits for a whole AC scan of a progressive file. A large frame or thousands
// of scans still make a small file.
#include <string>

namespace Varnoth::Image::Testing {

struct HandMadeJpeg {
  int width = 8;
  int height = 8;
  int components = 1;    // 1 (grey) or 3
  int lumaSampling = 1;  // the first component's sampling factor, across and down; the others' 1
  bool progressive = false;
  int acScans = 0;       // progressive: AC scans after the DC scans, one component each, in turn
  // Progressive: each component's AC scans after its first refine it (a decoder then reads every
  // coefficient of every block of them, where a first scan skips whole runs of blocks).
  bool refinements = false;

  // Baseline: one scan for each component; progressive: a DC scan for each, then the AC scans.
  int Scans() const { return components + (progressive ? acScans : 0); }
};

std::string MakeJpeg(const HandMadeJpeg& jpeg);

}  // namespace Varnoth::Image::Testing
