#pragma once
// Many curves shown as one pickable object: drawn together in one line mesh, whose lines the user
// selects whole by click (Shift adds, Ctrl toggles) or by rectangle. Its listeners hear
//   "_LINE_SELECT_"   the selection changed; one "_LINE_SELECTED_" parameter (32-bit unsigned, the
//                     line index) per line that became selected by that change
//   "ClearSelection"  ClearSelection ran; no parameter list
// and the notifications of the control points shown in display mode 1 (IPointsCollection.h).
// Line indexes outside the lines change nothing; getters then answer null, false or 0.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Render/IMaterialResource.h"

namespace Mirevo {

class I3DCurve;

class ILineCollection : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 522541;
  using ULong = Varnoth::ULong;

  // Gives the curve the colour and appends it, enabled and not selected; drawn at the next Build.
  virtual void AddLine(I3DCurve* curve, ULong color) = 0;                       // 4
  // The mesh made anew from every enabled line.
  virtual void Build() = 0;                                                     // 5
  virtual void SetMaterial(Varnoth::Render::IMaterialResource* material) = 0;  // 6
  virtual ULong GetNumLines() = 0;                                              // 7
  virtual I3DCurve* GetLine(ULong index) = 0;                                   // 8
  // A disabled line is neither drawn (from the next Build), boxed nor picked.
  virtual void SetLineEnabled(ULong index, bool on) = 0;                        // 9
  virtual bool IsLineEnabled(ULong index) = 0;                                  // 10
  // Off: only lines whose curve flag is set can be picked or selected.
  virtual void SetSelectAny(bool on) = 0;                                       // 11
  virtual bool GetSelectAny() = 0;                                              // 12
  // The curve's own flag.
  virtual void SetLineFlag(ULong index, bool on) = 0;                           // 13
  virtual bool GetLineFlag(ULong index) = 0;                                    // 14
  // The curve's colour, drawn at the next Build.
  virtual void SetLineColor(ULong index, ULong color) = 0;                      // 15
  // The selected line indexes in selection order.
  virtual void GetSelection(std::vector<std::int32_t>& selection) = 0;          // 16
  // Sends nothing and recolours nothing.
  virtual void SelectLine(ULong index, bool on) = 0;                            // 17
  // Deselects every line (telling "_LINE_SELECT_" when one was selected), then "ClearSelection".
  virtual void ClearSelection() = 0;                                            // 18
  // 0 the lines, 1 the lines and the control points of the selected ones, 2 display only.
  virtual void SetDisplayMode(Varnoth::Long mode) = 0;                          // 19
  virtual Varnoth::Long GetDisplayMode() = 0;                                   // 20
  virtual void RefreshMesh() = 0;                                               // 21
  virtual void ComputeBox() = 0;                                                // 22
  // Six floats: the minimum, then the maximum, of the enabled lines' box.
  virtual void GetBox(float* box) = 0;                                          // 23
  // On: a ray pick keeps only the line nearest the camera.
  virtual void SetNearestOnly(bool on) = 0;                                     // 24

protected:
  ~ILineCollection() = default;
};

}  // namespace Mirevo
